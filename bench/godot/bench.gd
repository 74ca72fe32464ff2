# The engine-tick scenes of bench/EngineTickBench.cpp, for Godot 3: 10,000 nodes with an empty
# _process, or moving toward a target; prints nanoseconds per node per frame. With --mode=load,
# the scene of bench/SceneLoadBench.cpp: loads, instances and adds a saved scene of 10,000 nodes
# with a script of three exported values; prints milliseconds.
extends SceneTree

const NODES = 10000
const WARMUP = 60
const MEASURED = 600
const SCENE = "user://bench_scene_load.tscn"

var mode = "empty"
var frames = 0
var started = 0

func _init():
	for arg in OS.get_cmdline_args():
		if arg.begins_with("--mode="):
			mode = arg.substr(7)
	if mode == "load":
		save_load_scene()
		return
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

func save_load_scene():
	var top = Spatial.new()
	top.name = "Bench"
	var script = load("res://payload.gd")
	for i in range(NODES):
		var node = Spatial.new()
		node.name = "Node %d" % i
		node.set_script(script)
		node.translation = Vector3(i % 100, 0, i / 100)
		node.number = i
		node.ratio = 0.5
		node.label = "node %d" % i
		top.add_child(node)
		node.owner = top
	var packed = PackedScene.new()
	packed.pack(top)
	ResourceSaver.save(SCENE, packed)
	top.free()

func measure_load():
	var started_at = OS.get_ticks_usec()
	var packed = ResourceLoader.load(SCENE, "", true)
	root.add_child(packed.instance())
	print("RESULT load %.2f" % ((OS.get_ticks_usec() - started_at) / 1000.0))
	quit()

func _idle(_delta):
	if mode == "load":
		measure_load()
		return false
	frames += 1
	if frames == WARMUP:
		started = OS.get_ticks_usec()
	elif frames == WARMUP + MEASURED:
		var elapsed = OS.get_ticks_usec() - started
		print("RESULT %s %.2f" % [mode, elapsed * 1000.0 / MEASURED / NODES])
		quit()
	return false
