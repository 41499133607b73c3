// Placeholder unit for a subsystem whose folder holds no source yet.
namespace vorn_empty {}
