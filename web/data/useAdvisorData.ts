import { useEffect, useState } from "react";
import { builtInData } from "./builtin";
import { advisorDataSource, type DataSourceDeps } from "./source";
import type { AdvisorData } from "./schemas";

/**
 * The advisor data for a view tree: one data set source for as long as the component lives;
 * every change of the data set re-renders. Pass `deps` as a stable object (module level or memo).
 */
export function useAdvisorData(online: boolean, deps: DataSourceDeps): AdvisorData {
  const [data, setData] = useState<AdvisorData>(() => deps.builtIn ?? builtInData());
  useEffect(() => {
    const source = advisorDataSource(online, deps);
    setData(source.current());
    source.subscribe(() => setData(source.current()));
    return () => source.stop();
  }, [online, deps]);
  return data;
}
