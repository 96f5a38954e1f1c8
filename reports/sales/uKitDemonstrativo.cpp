/*
 * Checks a statement's parameter page and couples its line edit to other edits. The check copies
 * the widgets' values into a TParametrosVerificados step by step and leaves the rules to
 * VerificarParametros, turning a failure into an error on the right control. The coupling is one
 * lambda connected to the edits' changes.
 */
#include "uKitDemonstrativo.h"

#include "DataModule.h"
#include "KitDemonstrativo.h"
#include "KyEventos.h"
#include "KyMessages.h"
#include "KyStdCtrls.h"
#include "ParametrosGestao.h"

#include <QToolButton>

namespace {

std::optional<TCodigoVerificado> valores(const TEditCodigo& E)
{
    if (!E.Codigo)
        return std::nullopt;
    return TCodigoVerificado{.Rotulo = E.Codigo->LabelCaption(),
                             .Codigo = E.Codigo->Text(),
                             .Descricao = E.Descricao ? E.Descricao->Text() : QString(),
                             .Exigido = E.Exigido};
}

} // namespace

void VerificarPaginaParametros(const TPaginaParametros& Pagina)
{
    TParametrosVerificados p;
    p.NaoRestringirSetor = !DM->RestringirSetor();
    // p grows by one edit at a time and is checked whole each time. What came before has already
    // passed, so a new failure belongs to the edit just added.
    const auto falhar = [&](QWidget* controle) {
        if (auto f = VerificarParametros(p))
            RaiseControlError(controle, f->Mensagem);
    };
    // Each edit validated (its own refusal first), then its check, before the next one.
    const std::pair<const TEditCodigo*, std::optional<TCodigoVerificado> TParametrosVerificados::*> ordem[] = {
        {&Pagina.Linha, &TParametrosVerificados::Linha},
        {&Pagina.Empresa, &TParametrosVerificados::Empresa},
        {&Pagina.PoderConcedente, &TParametrosVerificados::PoderConcedente},
        {&Pagina.Agencia, &TParametrosVerificados::Agencia},
        {&Pagina.UF, &TParametrosVerificados::UF},
    };
    for (const auto& [edit, membro] : ordem) {
        if (!edit->Codigo)
            continue;
        // Validation comes before valores, which reads the description that it fills.
        edit->Codigo->Validate();
        p.*membro = valores(*edit);
        falhar(edit->Codigo->Editor());
    }
    // A page with only one of the two dates gets no period check.
    if (Pagina.DataInicial && Pagina.DataFinal) {
        p.TemPeriodo = true;
        p.DataInicial = parametrosGestao::Data(Pagina.DataInicial);
        p.DataFinal = parametrosGestao::Data(Pagina.DataFinal);
        if (auto f = VerificarParametros(p))
            RaiseControlError(
                (f->Campo == TCampoParametro::DataFinal ? Pagina.DataFinal : Pagina.DataInicial)->Editor(),
                f->Mensagem);
    }
}

void AcoplarLinha(TKyEventos& Eventos, TKyComboEdit* Linha, const std::vector<TKyComboEdit*>& Acoplados,
                  const std::function<void()>& AoMudar)
{
    const auto aplicar = [Linha, Acoplados, AoMudar] {
        // A line of spaces only counts as empty and locks nothing.
        const bool travado = !Linha->Text().trimmed().isEmpty();
        for (TKyComboEdit* e : Acoplados) {
            e->setReadOnly(travado);
            e->setFocusPolicy(travado ? Qt::NoFocus : Qt::StrongFocus);
            if (e->Editor())
                e->Editor()->setFocusPolicy(travado ? Qt::NoFocus : Qt::StrongFocus);
            e->setButtonVisible(!travado);
        }
        if (AoMudar)
            AoMudar();
    };
    Eventos.Conectar(Linha, &TKyEdit::changed, Linha, aplicar);
    // The coupled edits are connected too, so AoMudar also follows their own changes.
    for (TKyComboEdit* e : Acoplados)
        Eventos.Conectar(e, &TKyEdit::changed, e, aplicar);
    // Applies the state at once, for a line already filled in; AoMudar thus runs once during this
    // call.
    aplicar();
}
