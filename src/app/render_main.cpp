// The frames renderer on its own: --render on the simulated platform, for a system whose engine
// leaves it out.
#include "app/render.h"

int main(int argc, char** argv) { return app::RunRender(argc, argv); }
