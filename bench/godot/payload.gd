# The scene-load case's script: three exported values, like Outpost's bench::Payload.
extends Spatial

export var number = 0
export var ratio = 0.0
export var label = ""
