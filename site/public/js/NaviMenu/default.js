// The console writes the navigation menu here. Until it does, the template shows its own links.
