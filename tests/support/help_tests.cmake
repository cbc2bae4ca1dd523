# Help and About tests.
