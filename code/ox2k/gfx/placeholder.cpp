// Defines one global int, initialised to 0, and nothing else.
int ox2k_gfx_placeholder = 0;
