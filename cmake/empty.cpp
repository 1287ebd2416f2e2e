// Lets a subsystem library exist before its first unit.
