/*
 * Runs a two-page wizard that finds a ticket by its four keys and edits the passenger's name,
 * phone and document in the data set of FDados. Entering the passenger page validates the keys,
 * sets the controls to the user's right and loads the record; leaving it deals with pending edits
 * and closes the data set. Finish saves and then puts the number given by ProximoBilhete in the
 * key field. Refusals are exceptions, so the steps after them do not run.
 */
#include "uLigarCodigo.h"
#include "uPassagemPassageiroDlg.h"

#include "DataModule.h"
#include "KyDB.h"
#include "KyDBCtrls.h"
#include "KyFormUtils.h"
#include "KyMessages.h"
#include "KyStdCtrls.h"
#include "KyZDataSet.h"
#include "ParametrosGestao.h"
#include "ParametrosPassagem.h"
#include "uLayoutPagina.h"
#include "uRegistros.h"

namespace {

const QString SSemPermissao = QStringLiteral("Usuário sem permissão para esta operação:\r%s");
const QString SPasse = QStringLiteral("Substituir dados do títular do passe.");
const QString SDesabilitada = QStringLiteral("Função desabilitada! Utilize o Tramela PDV");

} // namespace

TFPassagemPassageiroDlg::TFPassagemPassageiroDlg(QWidget* AOwner) : TFBaseAssMap(AOwner)
{
    using K = TKyJvWizardButtonKind;
    setObjectName(QStringLiteral("FPassagemPassageiroDlg"));
    setWindowTitle(QStringLiteral("Dados do passageiro"));
    dtsPassagem = new TKyDataSource(&FDados.dsPassagem(), this);
    dtsPassagem->setObjectName(QStringLiteral("dtsPassagem"));
    std::vector<const char*> itens;
    // The page description takes plain char pointers, so something must own the UTF-8 bytes. The
    // static vector is filled once and lives until the program ends, which keeps the pointers in
    // itens valid; a local one would free the texts when the constructor returns.
    static const std::vector<QByteArray> textos = [] {
        std::vector<QByteArray> r;
        for (const QString& t : dialogosPassagem::TiposDocumento())
            r.push_back(t.toUtf8());
        return r;
    }();
    for (const QByteArray& t : textos)
        itens.push_back(t.constData());
    // clang-format off
    MontarPagina(this, {.Name = "pagMestre", .Title = "Passagem",
        .Subtitle = "Informe os dados da passagem e clique em Avançar.",
        .VisibleButtons = {K::Next, K::Cancel}, .EnabledButtons = {K::Next, K::Cancel},
        .Rows = JuntarLinhas({
            LinhasCodigoNome({.Name = "edtEmpresa_Codigo", .Caption = "Empresa", .CharCase = ecUpperCase,
                              .StrZero = 5, .Into = &edtEmpresa_Codigo},
                             "edtEmpresa_Nome", &edtEmpresa_Nome),
            {{.Name = "edtModelo_Codigo", .Caption = "Modelo", .Width = 12, .CharCase = ecUpperCase,
              .Into = &edtModelo_Codigo},
             {.Name = "edtSerie_Codigo", .Caption = "Série", .Width = 7, .Beside = true, .CharCase = ecUpperCase,
              .Into = &edtSerie_Codigo},
             {.Name = "edtBilhete", .Caption = "Número do bilhete", .Width = 14, .Beside = true,
              .CharCase = ecUpperCase, .StrZero = 10, .Into = &edtBilhete}},
        })});
    const WizardButtons botoes = {K::Back, K::Finish, K::Cancel};
    pagPassageiro = MontarPagina(this, {.Name = "pagPassageiro", .Title = "Passageiro",
        .Subtitle = "Informe os dados do passageiro e clique em Concluir.",
        .VisibleButtons = botoes, .EnabledButtons = botoes, .Source = dtsPassagem, .Rows = {
            {.Name = "edtPassageiro_Nome", .Field = "NomePass", .Caption = "Passageiro", .Width = 50,
             .Into = &edtPassageiro_Nome},
            {.Name = "edtPassageiro_Telefone", .Field = "Fone", .Caption = "Telefone", .Width = 20,
             .Into = &edtPassageiro_Telefone},
            {.Name = "edtPassageiro_NumDocto", .Field = "NumDoc", .Caption = "Número do documento", .Width = 22,
             .Into = &edtPassageiro_NumDocto},
            {.Kind = ckComboBox, .Name = "edtPassageiro_TipoDocto", .Field = "OrgExp", .Caption = "Tipo de documento",
             .Width = 18, .Beside = true, .Items = itens, .Style = csDropDownList, .Into = &edtPassageiro_TipoDocto},
        }});
    // clang-format on
    LigarCodigo(edtEmpresa_Codigo, {edtEmpresa_Nome}, ligacaoCodigo::Empresa());
    pagPassageiro->onFinishButtonClick = [this](bool& parar) {
        parar = true;
        pagPassageiroFinishButtonClick();
    };
}

// Raises on the first missing key, before any control is touched. The right is applied again on
// each pass, in both directions, so nothing is left over from the previous ticket.
void TFPassagemPassageiroDlg::ValidarParametros()
{
    dialogosPassagem::ExigirEmpresa(edtEmpresa_Codigo, edtEmpresa_Nome);
    for (TKyEdit* e : {edtModelo_Codigo, edtSerie_Codigo, edtBilhete}) {
        e->Validate();
        parametrosGestao::ExigirPreenchido(e);
    }
    // Model PASSE with series S/N is refused whatever the user's rights. Outer blanks and case do
    // not matter, so " passe " with "s/n" is refused too, while PASSE with another series goes on.
    if (edtModelo_Codigo->Text().trimmed().compare(QStringLiteral("PASSE"), Qt::CaseInsensitive) == 0
        && edtSerie_Codigo->Text().trimmed().compare(QStringLiteral("S/N"), Qt::CaseInsensitive) == 0)
        RaiseErrorFmt(SSemPermissao, {SPasse});
    // Without the right the data is shown and nothing can change.
    const bool pode = dialogosPassagem::Direito("actPermitirAlterarDadosPassageiro");
    for (QWidget* c :
         std::initializer_list<QWidget*>{edtPassageiro_Nome, edtPassageiro_Telefone, edtPassageiro_NumDocto}) {
        // The cast is valid because the three controls in the list are TKyDBEdit. The combo box is
        // of another class and is handled apart, so it must not join this list.
        static_cast<TKyDBEdit*>(c)->setReadOnly(!pode);
        c->setFocusPolicy(pode ? Qt::StrongFocus : Qt::NoFocus);
    }
    edtPassageiro_TipoDocto->setReadOnly(!pode);
    edtPassageiro_TipoDocto->setFocusPolicy(pode ? Qt::StrongFocus : Qt::NoFocus);
    // Read-only controls alone would leave Finish available, so the button follows the same right.
    pagPassageiro->setButtonEnabled(TKyJvWizardButtonKind::Finish, pode);
}

void TFPassagemPassageiroDlg::CarregarPassagem()
{
    FDados.Carregar(TChavePassagem::De(edtEmpresa_Codigo->Text(), edtModelo_Codigo->Text(), edtSerie_Codigo->Text(),
                                       edtBilhete->Text()),
                    {.Codigo = edtEmpresa_Codigo->Text(),
                     .Modelo = edtModelo_Codigo->Text(),
                     .Serie = edtSerie_Codigo->Text(),
                     .Bilhete = edtBilhete->Text()});
}

void TFPassagemPassageiroDlg::AssistenteActivePageChanging(WizardPage*& ToPage)
{
    WizardPage* daPagina = Assistente->activePage();
    // Pending edits are settled while the data set is still open; after Close, VerificarSalvar
    // would have nothing to look at.
    if (daPagina == pagPassageiro && ToPage != pagPassageiro) {
        VerificarSalvar({&FDados.dsPassagem()});
        FDados.dsPassagem().Close();
    }
    TFBaseAssMap::AssistenteActivePageChanging(ToPage);
    // ToPage is read again because the base may have changed it. The test on the page being left
    // avoids a reload over the user's edits when the target is the page already active.
    if (ToPage == pagPassageiro && daPagina != pagPassageiro) {
        ValidarParametros();
        CarregarPassagem();
    }
}

void TFPassagemPassageiroDlg::FormCloseQuery(bool& CanClose)
{
    TFBaseAssMap::FormCloseQuery(CanClose);
    // The data set is closed on leaving the passenger page, so a close from the first page has
    // nothing to check. A close the base already refused is not checked either.
    if (CanClose && FDados.dsPassagem().Active())
        VerificarSalvar({&FDados.dsPassagem()});
}

void TFPassagemPassageiroDlg::pagPassageiroFinishButtonClick()
{
    // Salvar comes first: if it raises, neither the message nor the new ticket number appears.
    FDados.Salvar();
    dialogosPassagem::InformarConcluido();
    const TIntervaloInteiro intervalo =
        DM->ImpressoIntervalo(edtEmpresa_Codigo->Text(), edtModelo_Codigo->Text(), edtSerie_Codigo->Text());
    edtBilhete->setText(dialogosPassagem::TDadosPassageiro::ProximoBilhete(edtBilhete->Text(), intervalo.NumeroFinal));
    // Going back to the first page runs AssistenteActivePageChanging, which closes the data set.
    // Opened modally for a given key, the dialog stays on the passenger page.
    if (!IsShowingModal())
        Assistente->setActivePage(pagMestre);
}

bool AbrirPassagemPassageiroDlg(const TChavePassagem& Passagem)
{
    std::unique_ptr<TFPassagemPassageiroDlg> dlg(CreateForm<TFPassagemPassageiroDlg>());
    dlg->LimparParametros();
    dlg->Assistente->setActivePage(dlg->pagMestre);
    dlg->edtEmpresa_Codigo->setText(Passagem.Codigo);
    dlg->edtModelo_Codigo->setText(Passagem.Modelo.trimmed());
    dlg->edtSerie_Codigo->setText(Passagem.Serie.trimmed());
    dlg->edtBilhete->setText(Passagem.Bilhete);
    // The page changes before ShowModal, so a refused key raises out of this function and the
    // unique_ptr frees the dialog unseen. If the page is not reached and nothing was raised, the
    // answer is false.
    dlg->Assistente->selectNextPage();
    if (dlg->Assistente->activePage() != dlg->pagPassageiro)
        return false;
    return dlg->ShowModal() == mrOk;
}

void ExibirPassagemPassageiroDlg()
{
    WarningMsg(SDesabilitada);
}
