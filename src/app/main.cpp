#include "app/dictionary_app.h"

int main(int argc, char** argv) {
    quillrush::CDictionaryApp app(argc, argv);
    return app.InitInstance();
}
