// Both teams and their bans, as the client shows them right now.
import { championImage } from "../../data/images";
import { useNames, useText } from "../../i18n/LanguageProvider";
import { RoleIcon } from "../../panels/RoleIcon";
import { useAdvisor } from "../../shell/advisorContext";
import type { ChampSelect } from "../../shell/types";
import { roleOfPosition } from "./query";

export function Portrait({
  championId,
  size,
  dimmed = false,
}: {
  championId: number;
  size: number;
  dimmed?: boolean;
}) {
  const { index } = useAdvisor();
  const names = useNames();
  const champion = championId > 0 ? index.byId.get(championId) : undefined;
  if (!champion) {
    return <span className="slot-empty" style={{ width: size, height: size }} />;
  }
  const name = names.champion(champion.key);
  return (
    <img
      className={dimmed ? "portrait dimmed" : "portrait"}
      src={championImage(champion.key)}
      alt={name}
      title={name}
      width={size}
      height={size}
      draggable={false}
    />
  );
}

const BAN_SIZE = 32;

/** The bans made, and the player's own ban while it is only hovered, in its slot after them. */
function Bans({ ids, hovered = 0 }: { ids: readonly number[]; hovered?: number }) {
  const { t, caps } = useText();
  const { index } = useAdvisor();
  const known = ids.filter((id) => index.byId.has(id));
  const pending = hovered > 0 && index.byId.has(hovered) && !known.includes(hovered);
  if (known.length === 0 && !pending) return null;
  return (
    <div className="team-bans">
      <span className="team-bans-label caps">{caps(t("select.bans"))}</span>
      {known.map((id, i) => (
        <span key={i} className="ban">
          <Portrait championId={id} size={BAN_SIZE} />
        </span>
      ))}
      {pending && (
        <span className="ban" data-hovered="">
          <Portrait championId={hovered} size={BAN_SIZE} />
        </span>
      )}
    </div>
  );
}

export function TeamsPanel({ select }: { select: ChampSelect }) {
  const { t, caps } = useText();
  return (
    <section className="panel teams">
      <div className="team mine">
        <h2 className="section-title caps">{caps(t("select.myTeam"))}</h2>
        <ol className="team-rows">
          {select.myTeam.map((cell, i) => {
            // Allies are numbered 1 to 4 in team order, the player left out.
            const allies = select.myTeam.slice(0, i + 1).filter((c) => !c.isLocalPlayer).length;
            const role = roleOfPosition(cell.assignedPosition);
            const label = cell.isLocalPlayer
              ? t("select.you")
              : role
                ? t(`role.${role}`)
                : t("select.ally", { n: allies });
            const shown = !cell.isLocalPlayer && role ? null : label;
            return (
              <li
                key={cell.cellId}
                className="team-row"
                title={label}
                data-local={cell.isLocalPlayer || undefined}
              >
                <Portrait
                  championId={cell.championId || cell.championPickIntent}
                  size={54}
                  dimmed={cell.championId === 0}
                />
                {role && <RoleIcon role={role} size={18} />}
                {shown && <span className="team-label ellipsis">{shown}</span>}
              </li>
            );
          })}
        </ol>
        <Bans ids={select.myBans} hovered={select.myBan?.championId ?? 0} />
      </div>
      <span className="versus caps" aria-hidden="true">
        VS
      </span>
      <div className="team enemy">
        <h2 className="section-title caps accent">{caps(t("select.enemy"))}</h2>
        <ol className="team-rows">
          {select.theirTeam.map((cell) => (
            <li key={cell.cellId} className="team-row">
              <Portrait championId={cell.championId} size={54} />
            </li>
          ))}
        </ol>
        <Bans ids={select.theirBans} />
      </div>
    </section>
  );
}
