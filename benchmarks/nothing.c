/* The yardstick of the whole-run benchmark: a process that starts and ends. */
int main(void) { return 0; }
