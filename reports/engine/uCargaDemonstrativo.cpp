/*
 * Runs a query under a wait window and either hands its rows one by one to a callback or returns
 * the open dataset. Both ways go through AguardarDemonstrativo, and the complaint about an empty
 * result is raised only after that call has returned, when the window is closed. MostrarResultado
 * is a separate, later step that ties a loaded dataset to a grid and its footer.
 */
#include "uCargaDemonstrativo.h"

#include "DataSet.h"
#include "DataSource.h"
#include "Exception.h"
#include "KyDBGrid.h"
#include "KyDBGridFooter.h"
#include "KyMessages.h"
#include "KyQuery.h"
#include "KyWaitDlg.h"

namespace {

std::unique_ptr<TKyZReadOnlyQuery> abrir(SqlConnection& Conexao, const QString& Sql, const SqlBinds& Binds,
                                         const TCargaDemonstrativo& Carga)
{
    if (Carga.PrefixoErro.isEmpty())
        return KyOpenQuery(Conexao, Sql, Binds);
    try {
        return KyOpenQuery(Conexao, Sql, Binds);
    } catch (const EAbort&) {
        // Caught ahead of Exception so that a cancel stays silent instead of becoming an error
        // with the prefix.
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

void AguardarDemonstrativo(const TCargaDemonstrativo& Carga, const std::function<void(TKyWaitDlg&)>& Passo)
{
    TKyWaitDlg espera;
    espera.setShowCancel(Carga.Cancelar);
    espera.Show(Carga.Texto);
    Passo(espera);
    espera.Close();
}

std::unique_ptr<TKyZReadOnlyQuery> AbrirDemonstrativo(SqlConnection& Conexao, const QString& Sql, const SqlBinds& Binds,
                                                      const TCargaDemonstrativo& Carga)
{
    std::unique_ptr<TKyZReadOnlyQuery> consulta;
    AguardarDemonstrativo(Carga, [&](TKyWaitDlg& espera) {
        consulta = abrir(Conexao, Sql, Binds, Carga);
        espera.Update(true);
    });
    if (consulta->IsEmpty() && Carga.ExigirRegistros)
        semRegistros(Carga);
    return consulta;
}

int CarregarDemonstrativo(SqlConnection& Conexao, const QString& Sql, const SqlBinds& Binds,
                          const TCargaDemonstrativo& Carga, const std::function<void(const DataSet&)>& Linha)
{
    int lidas = 0;
    AguardarDemonstrativo(Carga, [&](TKyWaitDlg& espera) {
        auto consulta = abrir(Conexao, Sql, Binds, Carga);
        espera.Update(true);
        // With 250 rows the step is 250 / 100 = 2, so the bar moves at rows 0, 2, 4 and so on.
        // Below 100 rows the step would be 0 and the remainder a division by zero, so the bar is
        // left alone.
        const int total = consulta->RecordCount();
        for (consulta->First(); !consulta->Eof(); consulta->Next()) {
            // The bar moves in steps of a hundredth: a row's own work stays the load's cost.
            if (total >= 100 && lidas % (total / 100) == 0)
                espera.setProgress(lidas, total);
            espera.Update(true);
            Linha(*consulta);
            ++lidas;
        }
    });
    if (lidas == 0 && Carga.ExigirRegistros)
        semRegistros(Carga);
    return lidas;
}

void MostrarResultado(TKyDBGrid& Grade, TKyDBGridFooter* Rodape, DataSource& Fonte, DataSet& Dados,
                      const QString& Contado, const QStringList& Somados)
{
    // Detached before the test for rows, so an empty or closed dataset leaves no earlier result in
    // the grid.
    Fonte.setDataSet(nullptr);
    if (!Dados.Active() || Dados.IsEmpty())
        return;
    Grade.setExOptions(Grade.ExOptions() >> dgAutoColWidths);
    Grade.setUpdatesEnabled(false);
    Fonte.setDataSet(&Dados);
    if (Rodape) {
        // Names in Somados are summed whatever their type or visibility; only without them does
        // the choice fall to visible currency fields.
        for (const auto& f : Dados.Fields())
            if (Somados.isEmpty() ? f->Visible() && f->DataType() == ftCurrency : Somados.contains(f->FieldName()))
                Rodape->SetSum(f->FieldName(), QStringLiteral("#,##0.00"), Qt::AlignRight);
        if (!Contado.isEmpty())
            Rodape->SetCount(Contado, QStringLiteral("QTD #,##0"), Qt::AlignLeft);
    }
    Dados.First();
    Grade.setUpdatesEnabled(true);
}
