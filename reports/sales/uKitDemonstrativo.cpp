#include "uKitDemonstrativo.h"

#include "DataModule.h"
#include "DataSet.h"
#include "Exception.h"
#include "KitDemonstrativo.h"
#include "KyDBGrid.h"
#include "KyDBGridFooter.h"
#include "KyEventos.h"
#include "KyMessages.h"
#include "KyQuery.h"
#include "KyStdCtrls.h"
#include "KyWaitDlg.h"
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
        edit->Codigo->Validate();
        p.*membro = valores(*edit);
        falhar(edit->Codigo->Editor());
    }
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
    for (TKyComboEdit* e : Acoplados)
        Eventos.Conectar(e, &TKyEdit::changed, e, aplicar);
    aplicar();
}

namespace {

std::unique_ptr<TKyZReadOnlyQuery> abrir(SqlConnection& Conexao, const QString& Sql, const SqlBinds& Binds,
                                         const TCargaDemonstrativo& Carga)
{
    if (Carga.PrefixoErro.isEmpty())
        return KyOpenQuery(Conexao, Sql, Binds);
    try {
        return KyOpenQuery(Conexao, Sql, Binds);
    } catch (const EAbort&) {
        throw;
    } catch (const Exception& e) {
        RaiseError(Carga.PrefixoErro + e.message());
    }
}

[[noreturn]] void semRegistros(const TCargaDemonstrativo& Carga)
{
    const QString texto = QStringLiteral("Nenhum registro encontrado.");
    if (Carga.VazioComoErro)
        RaiseError(texto);
    RaiseInfo(texto);
}

} // namespace

std::unique_ptr<TKyZReadOnlyQuery> AbrirDemonstrativo(SqlConnection& Conexao, const QString& Sql, const SqlBinds& Binds,
                                                      const TCargaDemonstrativo& Carga)
{
    std::unique_ptr<TKyZReadOnlyQuery> consulta;
    {
        TKyWaitDlg espera;
        espera.setShowCancel(Carga.Cancelar);
        espera.Show(Carga.Texto);
        consulta = abrir(Conexao, Sql, Binds, Carga);
        espera.Update(true);
    }
    if (consulta->IsEmpty() && Carga.ExigirRegistros)
        semRegistros(Carga);
    return consulta;
}

int CarregarDemonstrativo(SqlConnection& Conexao, const QString& Sql, const SqlBinds& Binds,
                          const TCargaDemonstrativo& Carga, const std::function<void(const DataSet&)>& Linha)
{
    int lidas = 0;
    {
        TKyWaitDlg espera;
        espera.setShowCancel(Carga.Cancelar);
        espera.Show(Carga.Texto);
        auto consulta = abrir(Conexao, Sql, Binds, Carga);
        espera.Update(true);
        for (consulta->First(); !consulta->Eof(); consulta->Next()) {
            espera.Update(true);
            Linha(*consulta);
            ++lidas;
        }
    }
    if (lidas == 0 && Carga.ExigirRegistros)
        semRegistros(Carga);
    return lidas;
}

void MostrarResultado(TKyDBGrid& Grade, TKyDBGridFooter* Rodape, DataSource& Fonte, DataSet& Dados,
                      const QString& Contado, const QStringList& Somados)
{
    Fonte.setDataSet(nullptr);
    if (!Dados.Active() || Dados.IsEmpty())
        return;
    Grade.setExOptions(Grade.ExOptions() >> dgAutoColWidths);
    Grade.setUpdatesEnabled(false);
    Fonte.setDataSet(&Dados);
    if (Rodape) {
        for (const auto& f : Dados.Fields())
            if (Somados.isEmpty() ? f->Visible() && f->DataType() == ftCurrency : Somados.contains(f->FieldName()))
                Rodape->SetSum(f->FieldName(), QStringLiteral("#,##0.00"), Qt::AlignRight);
        if (!Contado.isEmpty())
            Rodape->SetCount(Contado, QStringLiteral("QTD #,##0"), Qt::AlignLeft);
    }
    Dados.First();
    Grade.setUpdatesEnabled(true);
}
