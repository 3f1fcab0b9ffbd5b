export function LoadingScreen() {
  return (
    <div className="loading" aria-busy="true" data-drag-region="">
      {/* The program's name is English in every language: never "DRAVİNE" in Turkish. */}
      <span className="loading-word" lang="en">
        Dravine
      </span>
      <span className="loading-bar" aria-hidden="true" />
    </div>
  );
}
