extends Spatial

var target
var speed = 2.0

func _process(delta):
	translation = translation.move_toward(target.translation, speed * delta)
