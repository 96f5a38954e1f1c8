/*
 * Drives the wizard page that edits the sections of the parameter current in the form's dsMestre.
 * The constructor ties a detail dataset to that master and wires the navigator's buttons; Preparar
 * then gives the dataset its connection and fields, so it has to run before the list is opened.
 * The UF and CEEM buttons only choose a selection and pass it to AdicionarSeccionamentos, which
 * works on the connection directly and then reopens the list. Limpar deletes through the form,
 * inside a transaction of its own.
 */
#include "uPaginaSecoesParametro.h"

#include "DataModule.h"
#include "KyDBGrid.h"
#include "KyMessages.h"
#include "KyWaitDlg.h"
#include "KywwDBNavigator.h"
#include "SecoesLote.h"
#include "SqlTransaction.h"
#include "uBaseAssDB.h"
#include "uBusca.h"
#include "uEvento.h"
#include "uLayoutPagina.h"

#include <QScopeGuard>

// The dataset, the data source and this object all have the form as owner, so nothing is deleted
// here. MontarPagina fills the navigator and grid pointers through Into, which is why the extra
// buttons and the grid event are set only after it returns.
TPaginaSecoesParametro::TPaginaSecoesParametro(TFBaseAssDB* Form, const char* Subtitulo) : QObject(Form), m_form(Form)
{
    dsSeccionamentos = new TKyZDataSet(Form);
    dsSeccionamentos->setObjectName(QStringLiteral("dsSeccionamentos"));
    dtsSeccionamentos = new TKyDataSource(dsSeccionamentos, Form);
    dtsSeccionamentos->setObjectName(QStringLiteral("dtsSeccionamentos"));
    // The list follows the master: its rows are those whose Parametro_Id equals the Id of the
    // current row in dsMestre.
    dsSeccionamentos->setMasterSource(Form->dtsMestre);
    dsSeccionamentos->setMasterFields(QStringLiteral("Id"));
    dsSeccionamentos->setDetailFields(QStringLiteral("Parametro_Id"));

    // clang-format off
    pagSeccionamentos = MontarPagina(Form, {.Name = "pagSeccionamentos", .Title = "Seccionamentos",
        .Subtitle = Subtitulo, .Source = dtsSeccionamentos,
        .Rows = {
            {.Kind = ckNavigator, .Name = "navSeccionamentos",
             .Buttons = {nbsInsert, nbsDelete, nbsEdit, nbsPost, nbsCancel, nbsRefresh}, .Into = &navSeccionamentos},
            {.Kind = ckGrid, .Name = "grdSeccionamentos", .Into = &grdSeccionamentos},
        }});
    // clang-format on
    navSeccionamentosUF = navSeccionamentos->AddButton(QStringLiteral("navSeccionamentosUF"), QStringLiteral("UF"));
    navSeccionamentosUF->setHint(QStringLiteral("Adicionar seccionamentos "));
    navSeccionamentosUF->OnClick = [this](QObject*) { AdicionarSeccionamentosUF(); };
    navSeccionamentosCEEM =
        navSeccionamentos->AddButton(QStringLiteral("navSeccionamentosCEEM"), QStringLiteral("CEEM"));
    navSeccionamentosCEEM->OnClick = [this](QObject*) { AdicionarSeccionamentosCEEM(); };
    navSeccionamentosLimpar =
        navSeccionamentos->AddButton(QStringLiteral("navSeccionamentosLimpar"), QStringLiteral("Limpar"));
    navSeccionamentosLimpar->setHint(QStringLiteral("Limpar seccionamentos "));
    navSeccionamentosLimpar->OnClick = [this](QObject*) { Limpar(); };
    grdSeccionamentos->OnEditButtonClick = [this](TDBGrid&) { grdSeccionamentosEditButtonClick(); };
}

void TPaginaSecoesParametro::Preparar()
{
    // The connection is copied from dsMestre, which must already have its own when this runs.
    dsSeccionamentos->setConnection(m_form->dsMestre->Connection());
    dsSeccionamentos->setIdField(QStringLiteral("Id"));
    // clang-format off
    dsSeccionamentos->Metadata().Describe(
        {.TableName = "ParametroSeccionamento",
         .Joins = "JOIN Seccionamento ON Seccionamento.Id = ParametroSeccionamento.Seccionamento_Id",
         .Order = "Seccionamento.Nome"},
        {
            {.FieldName = "Id", .Origin = "ParametroSeccionamento.Id", .DataType = ftInteger,
             .Flags = ffKey | ffReadOnly | ffHide},
            {.FieldName = "Parametro_Id", .Origin = "ParametroSeccionamento.Parametro_Id", .DataType = ftInteger,
             .Flags = ffInsert | ffHide},
            {.FieldName = "Seccionamento_Id", .Origin = "ParametroSeccionamento.Seccionamento_Id", .DataType = ftInteger,
             .Flags = ffInsert | ffModify | ffHide | ffHistory},
            {.FieldName = "Seccionamento_Codigo", .Origin = "Seccionamento.Codigo", .DataType = ftString,
             .DisplayLabel = "Código", .DisplayWidth = 8, .Flags = ffRequired,
             .OnSetText = [this](Field&, const QString& text) {
                 // The typed code belongs to the joined table, while the link row stores
                 // Seccionamento_Id. The handler therefore gets the names of the id, code and name
                 // fields together, not just the one being typed.
                 GetEvento().SeccionamentoSetText(*dsSeccionamentos, QStringLiteral("Seccionamento_Id"),
                     QStringLiteral("Seccionamento_Codigo"), QStringLiteral("Seccionamento_Nome"), text, false);
             }},
            {.FieldName = "Seccionamento_Nome", .Origin = "Seccionamento.Nome", .DataType = ftString,
             .DisplayLabel = "Nome", .DisplayWidth = 40, .Flags = ffReadOnly},
        });
    // clang-format on
    dsSeccionamentos->AfterOpen = [this](DataSet&) {
        // Set after each open, because the constructor runs before Preparar has described the
        // field this column shows.
        grdSeccionamentos->SetButtonStyle(QStringLiteral("Seccionamento_Codigo"), cbsEllipsis);
    };
}

void TPaginaSecoesParametro::grdSeccionamentosEditButtonClick()
{
    EscolherSecao(*dsSeccionamentos, QStringLiteral("Seccionamento_Id"), QStringLiteral("Seccionamento_Codigo"),
                  QStringLiteral("Seccionamento_Nome"));
}

void TPaginaSecoesParametro::AdicionarSeccionamentos(const TFiltroSeccionamentos& Selecao)
{
    // Pending edits in the list are dealt with before the wait window appears and the controls are
    // disabled, so an exception here leaves nothing to restore.
    m_form->VerificarSalvar({dsSeccionamentos});
    const int parametro = m_form->dsMestre->FieldByName(QStringLiteral("Id")).AsInteger();
    TKyWaitDlg espera;
    espera.Show(QStringLiteral("Aguarde enquanto o sistema grava os dados..."));
    navSeccionamentos->setEnabled(false);
    grdSeccionamentos->setEnabled(false);
    // Runs on normal return and on an exception alike, so the controls cannot stay disabled. It is
    // declared after espera and is therefore destroyed first, while the wait window it closes
    // still exists.
    auto restaurar = qScopeGuard([&] {
        navSeccionamentos->setEnabled(true);
        grdSeccionamentos->setEnabled(true);
        // What the database holds now, whether the operation went through or not.
        if (dsSeccionamentos->Active())
            dsSeccionamentos->ReOpen();
        dsSeccionamentos->First();
        espera.Close();
    });
    // Rows are added on the list's own connection but not through the dataset, so the grid shows
    // them only after the guard reopens it. The callback ignores both progress numbers and just
    // keeps the wait window refreshed.
    AdicionarSecoes(*dsSeccionamentos->Connection(), ListaSecoesParametro(), parametro, Selecao,
                    [&](int, int) { espera.Update(false); });
}

void TPaginaSecoesParametro::AdicionarSeccionamentosUF()
{
    TUF uf;
    // When the search returns false nothing is added and the list is not reopened.
    if (GetBusca().UF(uf))
        AdicionarSeccionamentos(TFiltroSeccionamentos::DaUF(uf.Id));
}

void TPaginaSecoesParametro::AdicionarSeccionamentosCEEM()
{
    TCEEM ceem;
    // Only the pole ids matter here; ceem just receives the cell. An empty list ends the action
    // before any wait window is shown.
    if (const QList<int> polos = DM->Verificar_ListaPoloIds(ceem); !polos.isEmpty())
        AdicionarSeccionamentos(TFiltroSeccionamentos::DosPolos(polos));
}

void TPaginaSecoesParametro::Limpar()
{
    // Asked before the transaction starts, so none stays open while the user decides.
    if (!ConfirmMsg(QStringLiteral("Deseja excluir todos registros?")))
        return;
    // Every row goes, or none: a failure half-way shows the list as the database kept it.
    SqlTransaction tx(*dsSeccionamentos->Connection());
    try {
        m_form->ExcluirTudo({dsSeccionamentos});
        tx.commit();
    } catch (...) {
        // The rollback comes before the reopen: the list reads on the same connection and would
        // otherwise still see the deletions. The exception then goes on to the caller, so the
        // failure is not hidden.
        tx.rollback();
        if (dsSeccionamentos->Active())
            dsSeccionamentos->ReOpen();
        throw;
    }
}
