// The platform library is made of its static parts; this file gives the target a source.
