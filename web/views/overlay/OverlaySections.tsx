// The overlay's three sections: answers to the enemy team, the build to follow, the skill order.
import { Fragment, memo } from "react";
import type { BuildOption, ItemSuggestion, RuleReason, SkillOrderStats } from "../../advisor/types";
import { useNames, useText } from "../../i18n/LanguageProvider";
import { nameInCaps } from "../../i18n/names";
import { ItemIcon } from "../../panels/ItemIcon";
import { SectionHead } from "../../panels/primitives";
import { SkillOrderList } from "../../panels/SkillOrderList";
import { reasonText } from "../../panels/texts";
import { CLICK_KEY } from "../settings/keys";
import {
  buildSteps,
  counterText,
  hasBuildArrows,
  shareText,
  type BuildStep,
  type OverlayAdvice,
} from "./model";

function Threat({ reason }: { reason: RuleReason }) {
  const text = useText();
  const names = useNames();
  return (
    <div className="overlay-threat">
      <p>{reasonText(reason, text, names)}</p>
      <p className="muted">{text.t("rec.noAnswer")}</p>
    </div>
  );
}

function Answer({ answer }: { answer: ItemSuggestion }) {
  const text = useText();
  const names = useNames();
  return (
    <li className="overlay-answer">
      <ItemIcon id={answer.id} size={36} />
      <div className="overlay-answer-body">
        <span className="overlay-item-name caps">{nameInCaps(text, names, "item", answer.id)}</span>
        {answer.reasons.map((reason, i) => (
          <span key={i} className="overlay-reason">
            {reasonText(reason, text, names)}
          </span>
        ))}
      </div>
    </li>
  );
}

// Drawn again only when what it shows changes, not with every second of the game.
export const AnswersSection = memo(function AnswersSection({ advice }: { advice: OverlayAdvice }) {
  const { t } = useText();
  return (
    <section className="overlay-section">
      <SectionHead title={t("rec.situational")} accent />
      {advice.answers.length > 0 && (
        <ol className="overlay-answers">
          {advice.answers.map((answer) => (
            <Answer key={answer.id} answer={answer} />
          ))}
        </ol>
      )}
      {advice.noThreat && <p className="muted">{t("rec.noThreat")}</p>}
      {advice.unanswered.map((reason, i) => (
        <Threat key={i} reason={reason} />
      ))}
    </section>
  );
});

function Counter(props: {
  index: number;
  count: number;
  onStep: (by: "previous" | "next") => void;
}) {
  const { t } = useText();
  const arrows = hasBuildArrows(props.count);
  return (
    <div className="overlay-counter ltr">
      {arrows && (
        <button
          type="button"
          className="overlay-arrow"
          aria-label={t("overlay.previous")}
          title={t("overlay.previous")}
          onClick={() => props.onStep("previous")}
        >
          ‹
        </button>
      )}
      <span className="overlay-count num">{counterText(props.index, props.count)}</span>
      {arrows && (
        <button
          type="button"
          className="overlay-arrow"
          aria-label={t("overlay.switch")}
          title={t("overlay.switch")}
          onClick={() => props.onStep("next")}
        >
          ›
        </button>
      )}
    </div>
  );
}

function Steps({ steps }: { steps: BuildStep[] }) {
  const { t, caps } = useText();
  const answerNote = t("overlay.answers");
  return (
    <div className="overlay-steps">
      {steps.map((step) => (
        <Fragment key={step.label.key === "rec.slot" ? step.label.n : 0}>
          <span className="overlay-step-label caps">
            {caps(
              step.label.key === "rec.slot" ? t("rec.slot", { n: step.label.n }) : t("rec.boots"),
            )}
          </span>
          <ul className="overlay-options">
            {step.options.map((option) => (
              <li key={option.id} className="overlay-option">
                <ItemIcon
                  id={option.id}
                  owned={option.owned}
                  size={32}
                  mark={option.answer ? answerNote : undefined}
                />
                <span className="overlay-share num">{shareText(option.share)}</span>
              </li>
            ))}
          </ul>
        </Fragment>
      ))}
    </div>
  );
}

function Hint({ arrows }: { arrows: boolean }) {
  const { t } = useText();
  return (
    <p className="overlay-hint">
      <kbd className="keycap ltr">{CLICK_KEY}</kbd>
      <span>
        {" + "}
        {arrows && (
          <>
            {t("overlay.click")}
            {" · "}
          </>
        )}
        {t("overlay.drag")}
      </span>
    </p>
  );
}

interface BuildSectionProps {
  builds: readonly BuildOption[];
  index: number;
  answerIds: ReadonlySet<number>;
  onStep: (by: "previous" | "next") => void;
}

export const BuildSection = memo(function BuildSection({
  builds,
  index,
  answerIds,
  onStep,
}: BuildSectionProps) {
  const { t } = useText();
  const build = builds[index];
  return (
    <section className="overlay-section">
      <SectionHead
        title={t("overlay.builds")}
        action={<Counter index={index} count={builds.length} onStep={onStep} />}
      />
      <div className="core-items overlay-core">
        {build.core.map((item, i) => (
          <Fragment key={item.id}>
            {i > 0 && (
              <span className={build.ordered ? "core-joiner then" : "core-joiner"}>
                {build.ordered ? "→" : "+"}
              </span>
            )}
            <ItemIcon id={item.id} owned={item.owned} size={36} />
          </Fragment>
        ))}
      </div>
      <Steps steps={buildSteps(build, answerIds)} />
      <Hint arrows={hasBuildArrows(builds.length)} />
    </section>
  );
});

export const SkillSection = memo(function SkillSection(props: {
  skills: readonly SkillOrderStats[];
  skillGames: number;
}) {
  const { t } = useText();
  return (
    <section className="overlay-section overlay-skills">
      <SectionHead
        title={t("rec.skills")}
        action={<SkillOrderList skills={props.skills} skillGames={props.skillGames} compact />}
      />
    </section>
  );
});
