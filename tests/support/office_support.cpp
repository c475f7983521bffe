// Anchor of the office-folder test support library (the dBASE fixture builder
// and what the export tests share).
namespace zemra::test {
void officeSupportAnchor() {}
}  // namespace zemra::test
