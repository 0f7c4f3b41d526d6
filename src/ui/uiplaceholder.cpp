// The window layer grows here; this unit keeps the library non-empty until it does.
namespace tabvou_ui {
int version() { return 3; }
} // namespace tabvou_ui
