// One stored game: its result, loadout, score, LP change and items; opens into the whole game.
import { championImage, runeImage, spellImage } from "../../data/images";
import { useNames, useText } from "../../i18n/LanguageProvider";
import { formatNumber } from "../../i18n/format";
import { useAdvisor } from "../../shell/advisorContext";
import type { StoredMatch } from "../../shell/types";
import { formatDateTime, formatDuration, formatSigned } from "../../i18n/format";
import { GameDetailPanel } from "./GameDetailPanel";
import { HidingPicture, ItemSlot } from "./pictures";
import { queueTextKey } from "./queues";
import { isRemake } from "./stats";

const ITEM_SIZE = 24;

function Loadout({ match }: { match: StoredMatch }) {
  const names = useNames();
  const rune = (id: number, size: number) =>
    id === 0 ? (
      <span className="slot empty-mark" style={{ width: size, height: size }} />
    ) : (
      <HidingPicture src={runeImage(id)} size={size} alt={names.rune(id)} title={names.rune(id)} />
    );
  return (
    <span className="loadout">
      <span className="loadout-spells">
        {match.spells
          .filter((id) => id !== 0)
          .map((id, i) => (
            <HidingPicture
              key={i}
              src={spellImage(id)}
              size={20}
              alt={names.spell(id)}
              title={names.spell(id)}
            />
          ))}
      </span>
      <span className="loadout-runes">
        {rune(match.keystone, 20)}
        {rune(match.subStyle, 16)}
      </span>
    </span>
  );
}

export function resultOf(match: StoredMatch): "remake" | "win" | "loss" {
  return isRemake(match) ? "remake" : match.win ? "win" : "loss";
}

interface GameRowProps {
  match: StoredMatch;
  lpChange: number | undefined;
  open: boolean;
  closing: boolean;
  onToggle: () => void;
}

export function GameRow({ match, lpChange, open, closing, onToggle }: GameRowProps) {
  const { t, caps, tag } = useText();
  const { index } = useAdvisor();
  const champion = index.byId.get(match.championId);
  const result = resultOf(match);
  const detailId = `game-${match.gameId}`;
  return (
    <li className="game" data-result={result} data-open={open || undefined}>
      <button
        type="button"
        className="game-row"
        aria-expanded={open}
        aria-controls={open ? detailId : undefined}
        onClick={onToggle}
      >
        <span className="game-champion">
          {champion && (
            <img
              src={championImage(champion.key)}
              alt={champion.name}
              title={champion.name}
              width={40}
              height={40}
              loading="lazy"
              draggable={false}
            />
          )}
        </span>
        <Loadout match={match} />
        <span className="game-result">
          <b className="caps">{caps(t(`history.${result}`))}</b>
          <small className="muted game-queue">{t(queueTextKey(match.queueId))}</small>
        </span>
        <span className="game-score">
          <span className="kda num ltr">
            {formatNumber(match.kills, tag)} / <em>{formatNumber(match.deaths, tag)}</em> /{" "}
            {formatNumber(match.assists, tag)}
          </span>
          <small className="muted num">
            {`${formatNumber(match.cs, tag)} CS · ${formatDuration(match.gameDuration, tag)}`}
          </small>
        </span>
        <span className="game-lp num">
          {lpChange !== undefined && (
            <span className="lp-change" data-trend={lpChange >= 0 ? "up" : "down"}>
              {`${formatSigned(lpChange, tag)} LP`}
            </span>
          )}
        </span>
        <span className="game-items">
          {match.items.map((id, slot) => (
            <ItemSlot key={slot} id={id} size={ITEM_SIZE} />
          ))}
          {/* Older records may lack the role slot: it shows empty. */}
          <ItemSlot id={match.roleBoundItem ?? 0} size={ITEM_SIZE} className="role-slot" />
        </span>
        <small className="game-date muted num">{formatDateTime(match.gameCreation, tag)}</small>
      </button>
      {open && (
        <div className="game-detail roll" id={detailId} data-closing={closing || undefined}>
          <div className="roll-inner">
            <GameDetailPanel match={match} />
          </div>
        </div>
      )}
    </li>
  );
}
