#pragma once

// The class-registration group of the client directory, which holds no
// persistent class: it registers nothing.
void registerMainFactories();
