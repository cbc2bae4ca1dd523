# Settings file tests.
