# The engine-tick scenes of bench/EngineTickBench.cpp, for Godot 3: 10,000 nodes with an empty
# _process, or moving toward a target. Prints nanoseconds per node per frame.
extends SceneTree

const NODES = 10000
const WARMUP = 60
const MEASURED = 600

var mode = "empty"
var frames = 0
var started = 0

func _init():
	for arg in OS.get_cmdline_args():
		if arg.begins_with("--mode="):
			mode = arg.substr(7)
	var target = Spatial.new()
	target.translation = Vector3(1000, 0, 1000)
	root.add_child(target)
	var script = load("res://empty.gd") if mode == "empty" else load("res://follower.gd")
	for i in range(NODES):
		var node = Spatial.new()
		node.set_script(script)
		node.translation = Vector3(i % 100, 0, i / 100)
		if mode == "follower":
			node.target = target
		root.add_child(node)

func _idle(_delta):
	frames += 1
	if frames == WARMUP:
		started = OS.get_ticks_usec()
	elif frames == WARMUP + MEASURED:
		var elapsed = OS.get_ticks_usec() - started
		print("RESULT %s %.2f" % [mode, elapsed * 1000.0 / MEASURED / NODES])
		quit()
	return false
