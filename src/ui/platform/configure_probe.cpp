// Linked with one of the platform files at configure time: the file must not
// only compile against the headers found but also link against the libraries,
// or the build takes its generic twin instead.
int main()
{
    return 0;
}
