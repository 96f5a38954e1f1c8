/*
 * Runs a two-page wizard: the first page fixes a benefit kind and one record, the second lists
 * that record's situations and lets the user add another. The shared state is FReferencia_Id
 * together with the kind, which is read from the combo each time it is needed. A search ends in
 * Escolher, which stores the id; entering the second page sets the SQL for the kind and opens
 * dsSituacao, whose BeforeOpen handler binds the id. The record must therefore be chosen before
 * the history opens, and a change of kind drops it.
 */
#include "uSituacaoPessoaBeneficio.h"

#include "DataModule.h"
#include "Exception.h"
#include "KyDB.h"
#include "KyDBGrid.h"
#include "KyDBUtils.h"
#include "KyMessages.h"
#include "KySessionInfo.h"
#include "KyStdCtrls.h"
#include "KyZQuery.h"
#include "KywwDBNavigator.h"
#include "uBusca.h"
#include "uLayoutPagina.h"
#include "uPessoaBeneficioSituacaoDlg.h"
#include "uRegistros.h"

TFSituacaoPessoaBeneficio::TFSituacaoPessoaBeneficio(QWidget* AOwner) : TFBaseAssMap(AOwner)
{
    setObjectName(QStringLiteral("FSituacaoPessoaBeneficio"));
    setWindowTitle(QStringLiteral("Manutenção de situação do cadastro de pessoas com benefícios"));
    // clang-format off
    std::vector<TKyLayoutRow> linhas{
        {.Kind = ckComboBox, .Name = "cmbxTipoBeneficio", .Caption = "Tipo", .Width = 15,
         .Items = {"Idoso", "Jovem", "Passe"}, .Style = csDropDownList,
         .OnChange = [this](QObject*) { cmbxTipoBeneficioChange(); cmbxTipoBeneficioCloseUp(); },
         .Into = &cmbxTipoBeneficio},
    };
    // The rows for code and name join the same list, which has to be complete before MontarPagina
    // takes it by move.
    for (TKyLayoutRow& r : LinhasCodigoNome({.Name = "edtReferencia_Id", .Caption = "Pessoa", .Width = 10,
                                             .OnButtonClick = [this](QObject*) { edtReferencia_IdButtonClick(); },
                                             .Into = &edtReferencia_Id},
                                            "edtReferencia_Nome", &edtReferencia_Nome))
        linhas.push_back(std::move(r));
    MontarPagina(this, {.Name = "pagMestre", .Title = "Principal",
                        .Subtitle = "Informe o tipo de benefício e o cadastro.", .Rows = std::move(linhas)});
    // clang-format on
    cmbxTipoBeneficio->setItemIndex(-1);

    // The query and its source come before the page because the page's Source is dtsSituacao.
    dsSituacao = new TKyZReadOnlyQuery(this);
    dsSituacao->setObjectName(QStringLiteral("dsSituacao"));
    dtsSituacao = new TKyDataSource(dsSituacao, this);
    dtsSituacao->setObjectName(QStringLiteral("dtsSituacao"));
    TKywwDBNavigator* navSituacao = nullptr;
    pagSituacao = MontarPagina(
        this, {.Name = "pagSituacao",
               .Title = "Situação",
               .Subtitle = "Situação do cadastro.",
               .Source = dtsSituacao,
               .Rows = {{.Kind = ckNavigator, .Name = "wwNavSituacao", .Buttons = {nbsCustom}, .Into = &navSituacao},
                        {.Kind = ckGrid, .Name = "grdSituacao", .Into = &grdSituacao}}});
    // navSituacao gets its value through Into while MontarPagina runs, so the buttons can be added
    // only after that call.
    wwNavButton1 =
        BotaoNavegador(navSituacao, {.Name = "wwNavButton1", .Caption = "Novo", .Icon = QStyle::SP_FileIcon});
    wwNavButton6 =
        BotaoNavegador(navSituacao, {.Name = "wwNavButton6", .Caption = "Atualizar", .Icon = QStyle::SP_BrowserReload});
    wwNavButton1->OnClick = [this](QObject*) { wwNavButton1Click(); };
    wwNavButton6->OnClick = [this](QObject*) { wwNavButton6Click(); };
    grdSituacao->setReadOnly(true);
}

void TFSituacaoPessoaBeneficio::FormCreate()
{
    TFBaseAssMap::FormCreate();
    Preparar();
}

// Wires the query without opening it. With the id bound in BeforeOpen, the page change and the
// refresh both use the FReferencia_Id of that moment without passing it themselves.
void TFSituacaoPessoaBeneficio::Preparar()
{
    TFBaseAssMap::Preparar();
    if (DM)
        dsSituacao->setConnection(&DM->Connection);
    dsSituacao->setSQL(SqlHistoricoSituacaoBeneficio(TipoBeneficio()));
    dsSituacao->BeforeOpen = [this](DataSet&) { dsSituacao->bind({{"Referencia_Id", FReferencia_Id}}); };
    dsSituacao->AfterOpen = [this](DataSet&) { dsSituacaoAfterOpen(); };
}

TTipoBeneficio TFSituacaoPessoaBeneficio::TipoBeneficio() const
{
    return TipoBeneficioDeTexto(cmbxTipoBeneficio->Text());
}

void TFSituacaoPessoaBeneficio::cmbxTipoBeneficioChange()
{
    edtReferencia_Id->setLabelCaption(TipoBeneficio() == TTipoBeneficio::Passe ? QStringLiteral("Passe")
                                                                               : QStringLiteral("Pessoa"));
}

void TFSituacaoPessoaBeneficio::cmbxTipoBeneficioCloseUp()
{
    // Another kind: the record chosen before is no longer one of it.
    Escolher(0, QString());
}

// Keeps the id and both edits in step, so a choice is set or dropped only through here. An id of 0
// empties the code edit instead of showing "0".
void TFSituacaoPessoaBeneficio::Escolher(int Id, const QString& Nome)
{
    FReferencia_Id = Id;
    edtReferencia_Id->setText(Id > 0 ? QString::number(Id) : QString());
    edtReferencia_Nome->setText(Nome);
}

// Escolher is reached only at the end of a successful path, so a cancelled search or a refused
// record leaves the earlier choice standing.
void TFSituacaoPessoaBeneficio::edtReferencia_IdButtonClick()
{
    const TTipoBeneficio tipo = TipoBeneficio();
    if (tipo == TTipoBeneficio::Nenhum) {
        InfoMsg(QStringLiteral("É necessário selecionar o tipo de benefício!"));
        cmbxTipoBeneficio->setFocus();
        return;
    }
    // A pass has its own search and ends here; the LGPD log and the check of the registration type
    // below concern persons only.
    if (tipo == TTipoBeneficio::Passe) {
        TPessoaPasse passe;
        if (GetBusca().PessoaPasse(passe, QString(), false) && passe.Id > 0)
            Escolher(passe.Id, passe.NomeCompleto);
        return;
    }
    TPessoa pessoa;
    if (!GetBusca().Pessoa(pessoa, false) || pessoa.Id <= 0)
        return;
    // Logged as soon as a person is picked, before the checks, so the viewing is recorded even
    // when the registration is then refused.
    DM->LogSistemaLGPD(pessoa.Id, QStringLiteral("Tramela ZoriDiruvi"), QStringLiteral("LGPD - Visualizou o cadastro"),
                       QString::number(pessoa.Id));
    const QString cadastro = TipoCadastroBeneficio(DM->Connection, pessoa.Id);
    if (cadastro.isEmpty()) {
        InfoMsg(QStringLiteral("Este tipo de cadastro não permite alteração de situação!"));
        return;
    }
    // The search is not told the kind, so the match is checked here: with "Idoso" chosen, a person
    // registered as "Jovem" gets the message and is not taken.
    if (tipo == TTipoBeneficio::Idoso && cadastro != QLatin1String("Idoso")) {
        InfoMsg(QStringLiteral("Selecione um cadastro de idoso!"));
        return;
    }
    if (tipo == TTipoBeneficio::Jovem && cadastro != QLatin1String("Jovem")) {
        InfoMsg(QStringLiteral("Selecione um cadastro de jovem!"));
        return;
    }
    Escolher(pessoa.Id, pessoa.Nome);
}

void TFSituacaoPessoaBeneficio::AssistenteActivePageChanging(WizardPage*& ToPage)
{
    TFBaseAssMap::AssistenteActivePageChanging(ToPage);
    if (ToPage != pagSituacao)
        return;
    // Without a record there is no id to bind; the EAbort leaves before the query is touched.
    if (FReferencia_Id <= 0) {
        InfoMsg(QStringLiteral("Nenhum cadastro selecionado!"));
        edtReferencia_Id->setFocus();
        throw EAbort();
    }
    // Done at every entry, since the user may have gone back and chosen another kind or record.
    dsSituacao->Close();
    dsSituacao->setSQL(SqlHistoricoSituacaoBeneficio(TipoBeneficio()));
    dsSituacao->Open();
}

void TFSituacaoPessoaBeneficio::dsSituacaoAfterOpen()
{
    SetFieldsDisplay(*dsSituacao, {{"Situacao", "Situação", 12},
                                   {"DataHoraRegistro", "Registro em", 18},
                                   {"Usuario", "Usuário", 30},
                                   {"Obs", "Observação", 20}});
    // Puts the cursor on the last row in the query's order after each open, refreshes included.
    dsSituacao->Last();
}

// Takes the kind and the id as they stand at the call and does not test for a chosen record, so
// the caller needs one first. The list is not reopened here; wwNavButton1Click does that once the
// dialog returns true.
void TFSituacaoPessoaBeneficio::IncluirSituacao(const QString& Situacao, const QString& Obs)
{
    IncluirSituacaoBeneficio(DM->Connection, TipoBeneficio(), FReferencia_Id, Situacao, Obs,
                             GetSession().GetAsInteger(QStringLiteral("Usuario_Id")));
}

void TFSituacaoPessoaBeneficio::wwNavButton1Click()
{
    if (FReferencia_Id <= 0)
        return;
    if (ExecutarPessoaBeneficioSituacaoDlg(this))
        wwNavButton6Click();
}

void TFSituacaoPessoaBeneficio::wwNavButton6Click()
{
    // Closing and opening again reruns the BeforeOpen and AfterOpen handlers; the SQL stays the
    // one set on entering the page.
    dsSituacao->Close();
    dsSituacao->Open();
}

TFSituacaoPessoaBeneficio* ExibirSituacaoPessoaBeneficio()
{
    return ShowForm<TFSituacaoPessoaBeneficio>(nullptr);
}
