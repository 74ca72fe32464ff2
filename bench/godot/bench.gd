# The engine-tick scenes of bench/EngineTickBench.cpp, for Godot 3: --nodes=N nodes (10,000 by
# default) with an empty _process ("empty"), moving toward a target ("follower"), or processing
# with no script at all ("native": the engine's own dispatch). Prints nanoseconds per node per frame.
extends SceneTree

const WARMUP = 60
# About the same node-frames at every size, so a large scene does not run for minutes.
const NODE_FRAMES = 6000000

var mode = "empty"
var nodes = 10000
var measured = 600
var frames = 0
var started = 0

func _init():
	for arg in OS.get_cmdline_args():
		if arg.begins_with("--mode="):
			mode = arg.substr(7)
		elif arg.begins_with("--nodes="):
			nodes = int(arg.substr(8))
	measured = max(60, NODE_FRAMES / nodes)
	var target = Spatial.new()
	target.translation = Vector3(100000, 0, 100000)
	root.add_child(target)
	var script = null
	if mode == "empty":
		script = load("res://empty.gd")
	elif mode == "follower":
		script = load("res://follower.gd")
	for i in range(nodes):
		var node = Spatial.new()
		if script:
			node.set_script(script)
		else:
			node.set_process(true)
		node.translation = Vector3(i % 100, 0, i / 100)
		if mode == "follower":
			node.target = target
		root.add_child(node)

func _idle(_delta):
	frames += 1
	if frames == WARMUP:
		started = OS.get_ticks_usec()
	elif frames == WARMUP + measured:
		var elapsed = OS.get_ticks_usec() - started
		print("RESULT %s %.2f" % [mode, elapsed * 1000.0 / measured / nodes])
		quit()
	return false
