# The engine-tick scenes of bench/EngineTickBench.cpp, for Godot 3: --nodes=N nodes (10,000 by
# default) with an empty _process ("empty"), moving toward a target ("follower"), or processing
# with no script at all ("native": the engine's own dispatch). Prints nanoseconds per node per frame.
# With --mode=save, writes the scene of bench/SceneLoadBench.cpp: 10,000 nodes with a script of
# three exported values. With --mode=load, in a fresh process, loads, instances and adds that
# scene twice, freeing the first copy between: prints the milliseconds of the first (cold) and of
# the second (warm) load.
extends SceneTree

const WARMUP = 60
# About the same node-frames at every size, so a large scene does not run for minutes.
const NODE_FRAMES = 6000000
const SCENE = "user://bench_scene_load.tscn"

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
	if mode == "save":
		save_load_scene()
		return
	if mode == "load":
		return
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

func save_load_scene():
	var top = Spatial.new()
	top.name = "Bench"
	var script = load("res://payload.gd")
	for i in range(nodes):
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

func timed_load():
	var started_at = OS.get_ticks_usec()
	var packed = ResourceLoader.load(SCENE, "", true)
	var top = packed.instance()
	root.add_child(top)
	var elapsed = (OS.get_ticks_usec() - started_at) / 1000.0
	root.remove_child(top)
	top.free()
	return elapsed

func _idle(_delta):
	if mode == "save":
		quit()
		return false
	if mode == "load":
		var cold = timed_load()
		var warm = timed_load()
		print("RESULT load %.3f %.3f" % [cold, warm])
		quit()
		return false
	frames += 1
	if frames == WARMUP:
		started = OS.get_ticks_usec()
	elif frames == WARMUP + measured:
		var elapsed = OS.get_ticks_usec() - started
		print("RESULT %s %.2f" % [mode, elapsed * 1000.0 / measured / nodes])
		quit()
	return false
