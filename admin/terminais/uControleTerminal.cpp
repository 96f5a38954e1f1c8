/*
 * Shows one terminal at a time with its recorded situations and lets the user append a new one.
 * The search narrows dsMestre to a single Id, and that current row supplies the key for both
 * reading and writing situations. The history is a separate query held in m_situacoes and
 * displayed through dtsSituacao, so the data source has to be moved or cleared before a query is
 * freed. A new situation travels from the dialog back through the screen, which writes it under
 * the logged-in user and then reads the history again.
 */
#include "uControleTerminal.h"

#include "DataModule.h"
#include "Field.h"
#include "KyDB.h"
#include "KyDBGrid.h"
#include "KyDBUtils.h"
#include "KyMessages.h"
#include "KySessionInfo.h"
#include "KyStdCtrls.h"
#include "KyZDataSet.h"
#include "KyZQuery.h"
#include "KywwDBNavigator.h"
#include "TerminalPDV.h"
#include "uBusca.h"
#include "uLayoutPagina.h"

#include <QStyle>

TFControleTerminal::TFControleTerminal(QWidget* AOwner) : TFBaseAssDBMap(AOwner)
{
    setObjectName(QStringLiteral("FControleTerminal"));
    setWindowTitle(QStringLiteral("Controle de terminais PDV"));
    resize(720, 480);
    // Starts without a data set and must exist before the second page is built, because that page
    // takes it as its source.
    dtsSituacao = new TKyDataSource(nullptr, this);
    dtsSituacao->setObjectName(QStringLiteral("dtsSituacao"));
    // clang-format off
    MontarPagina(this, {.Name = "pagMestre", .Title = "Principal", .Rows = {
        {.Kind = ckEdit, .Name = "edtId", .Field = "Id", .Caption = "Ident.", .Width = 10, .ReadOnly = true},
        {.Kind = ckEdit, .Name = "edtTerminal", .Field = "Terminal", .Caption = "Terminal", .Width = 30, .ReadOnly = true},
        {.Kind = ckEdit, .Name = "edtNumeroHD", .Field = "NumeroHD", .Caption = "Número HD", .Width = 30, .ReadOnly = true},
        {.Kind = ckEdit, .Name = "edtSeccionamento_Codigo", .Field = "Seccionamento_Codigo", .Caption = "Agência",
         .Width = 8, .ReadOnly = true},
        {.Kind = ckEdit, .Name = "edtSeccionamento_Nome", .Field = "Seccionamento_Nome", .Beside = true, .ReadOnly = true},
        {.Kind = ckEdit, .Name = "edtPDV", .Field = "PDV", .Caption = "Nº PDV", .Width = 10, .ReadOnly = true},
        {.Kind = ckEdit, .Name = "edtIP", .Field = "IP", .Caption = "IP", .Width = 20, .ReadOnly = true},
    }});
    // Building the page also fills navSituacao and grdSituacao through .Into, so the code below
    // may use them only after this call.
    pagSituacao = MontarPagina(this, {.Name = "pagSituacao", .Title = "Situação", .Subtitle = "Situação do terminal",
        .Source = dtsSituacao, .Rows = {
            {.Kind = ckNavigator, .Name = "navSituacao", .Buttons = {nbsCustom}, .Into = &navSituacao},
            {.Kind = ckGrid, .Name = "grdSituacao", .Into = &grdSituacao},
        }});
    // clang-format on
    for (TKywwNavButton* b :
         {navMestrePrimeiro, navMestreAnterior, navMestreProximo, navMestreUltimo, navMestreNovo, navMestreAlterar,
          navMestreCancelar, navMestreExcluir, navMestreSalvar, navMestreAtualizar})
        b->setVisible(false);
    navMestreLocalizar->OnClick = [this](QObject*) { navMestreLocalizarClick(); };
    // Runs before the two AddButton calls: it hides the buttons present at this point, and placed
    // later it would reach Novo and Atualizar too.
    for (int i = 0; i < navSituacao->ButtonCount(); ++i)
        navSituacao->Buttons(i)->setVisible(false);
    navSituacaoNovo = navSituacao->AddButton(QStringLiteral("navSituacaoNovo"), QStringLiteral("Novo"),
                                             style()->standardIcon(QStyle::SP_FileIcon));
    navSituacaoAtualizar = navSituacao->AddButton(QStringLiteral("navSituacaoAtualizar"), QStringLiteral("Atualizar"),
                                                  style()->standardIcon(QStyle::SP_BrowserReload));
    navSituacaoNovo->OnClick = [this](QObject*) { navSituacaoNovoClick(); };
    navSituacaoAtualizar->OnClick = [this](QObject*) { CarregarSituacoes(); };
    grdSituacao->setReadOnly(true);
}

// Defined here because the header only forward-declares TKyZReadOnlyQuery, and unique_ptr needs
// the complete type to delete it.
TFControleTerminal::~TFControleTerminal() = default;

void TFControleTerminal::FormCreate()
{
    TFBaseAssDBMap::FormCreate();
    Preparar();
}

// The filter on a null Id matches no row, as Id is the key, so the screen opens empty until a
// terminal is searched for. The LEFT JOIN keeps a terminal listed even when its section row is
// absent.
void TFControleTerminal::Preparar()
{
    TFBaseAssDBMap::Preparar();
    const TKyMetaFieldFlags mostrado = ffReadOnly;
    // clang-format off
    dsMestre->Metadata().Describe({.TableName = "SeccionamentoPdv",
                                   .Joins = "LEFT JOIN Seccionamento ON Seccionamento.Id = SeccionamentoPdv.Seccionamento_Id",
                                   .Filter = "SeccionamentoPdv.Id IS NULL", .Order = "SeccionamentoPdv.Id"}, {
        {.FieldName = "Id", .Origin = "SeccionamentoPdv.Id", .DataType = ftInteger, .DisplayLabel = "Ident.",
         .Flags = ffKey | ffReadOnly},
        {.FieldName = "Terminal", .Origin = "SeccionamentoPdv.Terminal", .DataType = ftString, .Flags = mostrado},
        {.FieldName = "NumeroHD", .Origin = "SeccionamentoPdv.NumeroHD", .DataType = ftString, .Flags = mostrado},
        {.FieldName = "Seccionamento_Codigo", .Origin = "Seccionamento.Codigo", .DataType = ftString, .Flags = mostrado},
        {.FieldName = "Seccionamento_Nome", .Origin = "Seccionamento.Nome", .DataType = ftString, .Flags = mostrado},
        {.FieldName = "PDV", .Origin = "SeccionamentoPdv.PDV", .DataType = ftInteger, .Flags = mostrado},
        {.FieldName = "IP", .Origin = "SeccionamentoPdv.IP", .DataType = ftString, .Flags = mostrado},
    });
    // clang-format on
    dsMestre->Open();
}

void TFControleTerminal::navMestreLocalizarClick()
{
    TSeccionamentoPDV terminal;
    // A cancelled search leaves the current terminal in place. A chosen terminal with Id 42 gives
    // the condition "SeccionamentoPdv.Id = 42".
    if (GetBusca().SeccionamentoPDV(terminal, QString()))
        Filtrar(dsMestre, QStringLiteral("SeccionamentoPdv.Id = ") + QString::number(terminal.Id));
}

void TFControleTerminal::AssistenteActivePageChanged()
{
    TFBaseAssDBMap::AssistenteActivePageChanged();
    // The history lives only while its page is active: entering the page queries it afresh, and
    // moving to another page releases it.
    if (Assistente->activePage() == pagSituacao) {
        CarregarSituacoes();
    } else {
        // Detach first, then free; in the reverse order the data source would still point at a
        // destroyed query.
        dtsSituacao->setDataSet(nullptr);
        m_situacoes.reset();
    }
}

void TFControleTerminal::CarregarSituacoes()
{
    auto situacoes = HistoricoSituacoesTerminal(DM->Connection, dsMestre->FieldByName("Id").AsInteger());
    SetFieldsDisplay(*situacoes, {{"DataHoraRegistro", "Registro em", 18},
                                  {"Usuario", "Usuário", 30},
                                  {"Situacao", "Situação", 20},
                                  {"Observacao", "Observação", 20}});
    // Positions on the last row before the grid is connected, so the grid starts on it.
    situacoes->Last();
    // The data source switches to the new query before the assignment below destroys the previous
    // one, so it is never left on a freed data set.
    dtsSituacao->setDataSet(situacoes.get());
    m_situacoes = std::move(situacoes);
}

void TFControleTerminal::AdicionarSituacao(const QString& Situacao, const QString& Observacao)
{
    // The terminal is whichever row is current in dsMestre at the moment of saving, and the author
    // is taken from the session.
    AdicionarSituacaoTerminal(DM->Connection, dsMestre->FieldByName("Id").AsInteger(), Situacao, Observacao,
                              GetSession().GetAsInteger(QStringLiteral("Usuario_Id")));
}

void TFControleTerminal::navSituacaoNovoClick()
{
    // A cancelled dialog stored nothing, so the query is repeated only after OK.
    if (ExecutarSeccionamentoPdvSituacaoDlg(this))
        CarregarSituacoes();
}

// ---- The situation dialog ----

TFSeccionamentoPdvSituacaoDlg::TFSeccionamentoPdvSituacaoDlg(QWidget* AOwner) : TFBaseSituacaoDlg(AOwner)
{
    setObjectName(QStringLiteral("FSeccionamentoPdvSituacaoDlg"));
    setWindowTitle(QStringLiteral("Situação do terminal"));
    pagMestre->setTitle(QStringLiteral("Situação"));
    pagMestre->setSubtitle(QStringLiteral("Situação do terminal"));
    MontarSituacao({QStringLiteral("Ativo"), QStringLiteral("Inativo")}, "edtObservacao", "Observação", 50);
    // Second name for the base's note field, taken once MontarSituacao has set it up; the closing
    // check reads the note through it.
    edtObservacao = edtNota;
}

void TFSeccionamentoPdvSituacaoDlg::FormCloseQuery(bool& CanClose)
{
    TFBaseSituacaoDlg::FormCloseQuery(CanClose);
    // Any result other than OK skips the checks, so an empty note does not hold back a cancel.
    if (ModalResult() != mrOk)
        return;
    VerificarSituacao();
    // A note of blanks alone trims to empty and is refused, while " troca " is stored as "troca".
    const QString observacao = edtObservacao->Text().trimmed();
    if (observacao.isEmpty())
        RaiseControlErrorFmt(edtObservacao, QStringLiteral("O campo '%s' não pode ficar em branco."),
                             {QStringLiteral("Observação")});
    // Reached only when the checks above raised nothing. Storing while the close is still being
    // decided lets a refusal keep the dialog open with its input.
    if (Controle)
        Controle->AdicionarSituacao(cbxSituacao->Text(), observacao);
}

bool ExecutarSeccionamentoPdvSituacaoDlg(TFControleTerminal* Controle)
{
    std::unique_ptr<TFSeccionamentoPdvSituacaoDlg> dlg(CreateForm<TFSeccionamentoPdvSituacaoDlg>());
    // Must be set before ShowModal, since the dialog stores through this pointer while closing and
    // skips storing when it is null.
    dlg->Controle = Controle;
    return dlg->ShowModal() == mrOk;
}

TFControleTerminal* ExibirControleTerminal()
{
    return ShowForm<TFControleTerminal>(nullptr);
}
