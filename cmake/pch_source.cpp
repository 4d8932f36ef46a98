// The source of a precompiled header of its own: it compiles to nothing.
