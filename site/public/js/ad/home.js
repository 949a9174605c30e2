// The console writes the advertisement with the call code "home" here; the home page shows it.
