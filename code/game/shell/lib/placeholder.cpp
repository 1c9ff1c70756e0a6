// Defines one global integer, set to zero.
int ox2k_shell_placeholder = 0;
