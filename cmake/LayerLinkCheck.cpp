// The program of a layer link check: it is linked with every object of one layer, so each
// symbol the layer uses must come from the layer itself or from the layers below it.
int main() {
    return 0;
}
