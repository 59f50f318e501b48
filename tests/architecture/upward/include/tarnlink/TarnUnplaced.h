// A public header without a layer.
