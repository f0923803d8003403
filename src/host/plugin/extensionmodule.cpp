// The plug-in library the editor loads. Its entry points (InitializePlugin,
// RegisterPlugin, UninitializePlugin, InitializeLogger) are the only symbols
// it publishes; see exports.map.
