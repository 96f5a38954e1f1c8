/*
 * Lists the DNE files of a folder in a grid, lets the user tick them and correct their kinds, and
 * passes the list to the loader while a wait dialog shows the progress. The rows live in the
 * in-memory dataset cdsDNE: FormCreate builds it, btnListarClick refills it from the folder, and
 * Arquivos copies it into the vector the loader takes. FormCreate has to run before FormShow,
 * which already lists the folder remembered from the last use.
 */
#include "uImportarDNE.h"

#include "DataModule.h"
#include "DneCarga.h"
#include "Field.h"
#include "KyDB.h"
#include "KyDBClient.h"
#include "KyDBGrid.h"
#include "KyDBUtils.h"
#include "KyFileDlg.h"
#include "KyMessages.h"
#include "KyStdCtrls.h"
#include "KyWaitDlg.h"
#include "KywwDBNavigator.h"
#include "uAbridores.h"
#include "uConfigLocal.h"
#include "uLayoutPagina.h"

#include <QPushButton>
#include <QScopeGuard>
#include <QStyle>

namespace {

// The first three name the fields of cdsDNE, and the last two of those serve as column captions
// too; kDirDNE is the key of the folder in the local configuration.
const QString kSeleciona = QStringLiteral("Seleciona");
const QString kArquivo = QStringLiteral("Arquivo");
const QString kTipo = QStringLiteral("Tipo");
const QString kDirDNE = QStringLiteral("DirDNE");

} // namespace

TFImportarDNE::TFImportarDNE(QWidget* AOwner) : TFBaseAss(AOwner)
{
    using K = TKyJvWizardButtonKind;
    setObjectName(QStringLiteral("FImportarDNE"));
    setWindowTitle(QStringLiteral("Importar Diretório Nacional de Endereços"));
    resize(640, 460);

    pagMestre->setTitle(QStringLiteral("Importação DNE"));
    pagMestre->setSubtitle(
        QStringLiteral("Importação de arquivos txt do DNE (Diretório Nacional de Endereços) para o sitema QBX."));
    Assistente->button(K::Finish)->setText(QStringLiteral("Precessar"));
    // The wizard has a single page, so Finish is the button that starts the import and no page
    // navigation is shown.
    pagMestre->setVisibleButtons({K::Finish, K::Cancel});
    pagMestre->setEnabledButtons({K::Finish, K::Cancel});

    cdsDNE = new TKyClientDataSet(this);
    cdsDNE->setObjectName(QStringLiteral("cdsDNE"));
    dtsDNE = new TKyDataSource(cdsDNE, this);
    dtsDNE->setObjectName(QStringLiteral("dtsDNE"));

    // clang-format off
    MontarControles(pagMestre, {
        {.Kind = ckComboEdit, .Name = "edtCaminho", .Caption = "Caminho",
         .OnButtonClick = [this](QObject*) { edtCaminhoButtonClick(); },
         .OnValidate = [this](QObject*) { edtCaminhoValidate(); }, .Into = &edtCaminho},
        {.Kind = ckButton, .Name = "btnListar", .Caption = "Listar", .Beside = true, .Into = &btnListar},
        // Only the two buttons that tick and untick the whole list show.
        {.Kind = ckNavigator, .Name = "navLista", .Buttons = {nbsCustom}, .Into = &navLista},
        {.Kind = ckGrid, .Name = "grdLista", .Into = &grdLista},
    }, dtsDNE);
    // clang-format on
    // A path, kept as typed.
    edtCaminho->setCodeText(false);
    connect(btnListar, &QPushButton::clicked, this, [this] { btnListarClick(); });
    navLista->setFixedHeight(44);
    navTodos = navLista->AddButton(QStringLiteral("navTodos"), QStringLiteral("Todos"),
                                   style()->standardIcon(QStyle::SP_DialogApplyButton));
    navNenhum = navLista->AddButton(QStringLiteral("navNenhum"), QStringLiteral("Nenhum"),
                                    style()->standardIcon(QStyle::SP_DialogDiscardButton));
    for (TKywwNavButton* b : {navTodos, navNenhum})
        b->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    navTodos->OnClick = [this](QObject*) { MarcarTodos(true); };
    navNenhum->OnClick = [this](QObject*) { MarcarTodos(false); };
    // The list is the folder's: the user ticks rows and corrects kinds, and adds or removes none.
    grdLista->setExOptions(grdLista->ExOptions() << dgZebraColor >> dgAllowInsert >> dgAllowDelete);
    // The kinds' pick list belongs to the grid column, so it is checked again whenever the layout
    // changes.
    grdLista->OnLayoutChanged = [this](TKyDBGrid&) { grdListaLayoutChanged(); };
    setActiveControl(grdLista);

    Assistente->onFinishButtonClick = [this] { AssistenteFinishButtonClick(); };
}

TFImportarDNE::~TFImportarDNE() = default;

void TFImportarDNE::Preparar()
{
    // Cleared first, so that preparing the dataset again does not add the same fields twice.
    cdsDNE->FieldDefs().Clear();
    cdsDNE->FieldDefs().Add(kSeleciona, ftBoolean);
    // Full paths, whatever their length.
    cdsDNE->FieldDefs().Add(kArquivo, ftString, 1024);
    cdsDNE->FieldDefs().Add(kTipo, ftString, 25);
    cdsDNE->CreateDataSet();
    cdsDNEAfterOpen();
}

void TFImportarDNE::FormCreate()
{
    TFBaseAss::FormCreate();
    // Adds to the grid's present list of boolean fields, keeping those already there.
    grdLista->setBooleanFields(grdLista->BooleanFields() << kSeleciona);
    Preparar();
    FWaitDlg = new TKyWaitDlg(this);
    FWaitDlg->setObjectName(QStringLiteral("FWaitDlg"));
}

void TFImportarDNE::cdsDNEAfterOpen()
{
    SetFieldDisplay(*cdsDNE, kSeleciona, QStringLiteral(" X "), 2, QString());
    SetFieldDisplay(*cdsDNE, kArquivo, kArquivo, 60, QString());
    SetFieldDisplay(*cdsDNE, kTipo, kTipo, 25, QString());
    // The path identifies the file to load, so the user may not edit it. This is why
    // btnListarClick has to force the value in.
    cdsDNE->FieldByName(kArquivo).setReadOnly(true);
    // Sorts the rows by path. Changing a tick or a kind does not touch the index, so posting a row
    // while walking the list does not move it.
    cdsDNE->setIndexFieldNames(kArquivo);
    grdListaLayoutChanged();
}

void TFImportarDNE::grdListaLayoutChanged()
{
    TColumn* tipo = grdLista->FindColumn(kTipo);
    // The column may not exist yet when the layout changes, and a list already filled is not set
    // again.
    if (tipo && tipo->PickList().isEmpty())
        grdLista->SetPickList(kTipo, NomesTiposDNE());
}

void TFImportarDNE::FormShow()
{
    TFBaseAss::FormShow();
    edtCaminho->setText(GetConfigLocal().ReadString(kDirDNE));
    btnListarClick();
}

void TFImportarDNE::edtCaminhoButtonClick()
{
    QString pasta = edtCaminho->Text();
    if (SelectFolder(pasta, QStringLiteral("Escolha a pasta e clique em Ok.")))
        edtCaminho->setText(pasta);
    // Lists again even if the folder dialog was cancelled, which rereads the current folder.
    btnListarClick();
}

void TFImportarDNE::edtCaminhoValidate()
{
    GetConfigLocal().WriteString(kDirDNE, edtCaminho->Text());
}

void TFImportarDNE::btnListarClick()
{
    const DisabledControls quiet(*cdsDNE);
    // Emptied before the path is examined, so a blank path leaves an empty list. Listing again
    // also drops the user's ticks and corrected kinds.
    cdsDNE->EmptyDataSet();
    const QString pasta = edtCaminho->Text().trimmed();
    if (!pasta.isEmpty()) {
        Field& seleciona = cdsDNE->FieldByName(kSeleciona);
        Field& arquivo = cdsDNE->FieldByName(kArquivo);
        Field& tipo = cdsDNE->FieldByName(kTipo);
        for (const TArquivoDNE& a : ListarArquivosDNE(pasta)) {
            cdsDNE->Append();
            seleciona.setAsBoolean(a.Seleciona);
            // Arquivo is read-only, so an ordinary assignment would be refused; the other two
            // fields take one.
            cdsDNE->ForceValue(arquivo.FieldName(), a.Arquivo);
            tipo.setAsString(a.Tipo);
            cdsDNE->Post();
        }
    }
    cdsDNE->First();
}

void TFImportarDNE::MarcarTodos(bool Seleciona)
{
    if (!cdsDNE->Active())
        return;
    const DisabledControls quiet(*cdsDNE);
    // Ends any edit in progress before the walk, so that the cursor saved next belongs to a
    // settled row.
    cdsDNE->CheckBrowseMode();
    // Declared after quiet and so destroyed before it: the cursor is back on the user's row before
    // the outer guard lets go of the controls.
    const DisabledControls cursor(*cdsDNE, DisabledControls::RestoreCursor);
    Field& campo = cdsDNE->FieldByName(kSeleciona);
    for (cdsDNE->First(); !cdsDNE->Eof(); cdsDNE->Next()) {
        cdsDNE->Edit();
        campo.setAsBoolean(Seleciona);
        cdsDNE->Post();
    }
}

std::vector<TArquivoDNE> TFImportarDNE::Arquivos()
{
    std::vector<TArquivoDNE> lista;
    if (!cdsDNE->Active())
        return lista;
    cdsDNE->CheckBrowseMode();
    const DisabledControls quiet(*cdsDNE, DisabledControls::RestoreCursor);
    const Field& seleciona = cdsDNE->FieldByName(kSeleciona);
    const Field& arquivo = cdsDNE->FieldByName(kArquivo);
    const Field& tipo = cdsDNE->FieldByName(kTipo);
    // Returns every row, ticked or not, with the tick as the last member; a Null tick counts as
    // unticked.
    for (cdsDNE->First(); !cdsDNE->Eof(); cdsDNE->Next())
        lista.push_back({arquivo.AsString(), tipo.AsString(), !seleciona.IsNull() && seleciona.AsBoolean()});
    return lista;
}

void TFImportarDNE::AssistenteFinishButtonClick()
{
    ProcessarImportacaoDNE();
}

// Shares its name with the loader's free function, which the member hides; hence the leading :: in
// the call below.
void TFImportarDNE::ProcessarImportacaoDNE()
{
    SalvarTudo({cdsDNE});
    const std::vector<TArquivoDNE> lista = Arquivos();
    TOpcoesCargaDNE opcoes;
    opcoes.Codificacao = CodificacaoArquivosDNE();
    TProgressoImportacaoDNE progresso;
    progresso.Mensagem = [this](const QString& Mensagem) {
        FWaitDlg->setMsg(Mensagem);
        FWaitDlg->Update(true);
    };
    // Mensagem changes the text and refreshes the dialog, whereas Verificar only refreshes it.
    progresso.Verificar = [this] { FWaitDlg->Update(true); };
    {
        const DisabledControls quiet(*cdsDNE, DisabledControls::RestoreCursor);
        FWaitDlg->setShowCancel(true);
        FWaitDlg->setConfirmCancel(true);
        FWaitDlg->Show(QStringLiteral("Aguarde enquanto o sistema processa os dados..."));
        // Closes the dialog when the block ends, also if the loader throws. In that case the
        // success message and the unticking below are not reached.
        const auto fechar = qScopeGuard([this] { FWaitDlg->Close(); });
        ::ProcessarImportacaoDNE(DM->Connection, lista, opcoes, progresso);
    }
    InfoMsg(QStringLiteral("Operação concluída com sucesso."));
    // Unticks the files just handled, so pressing the button again does not send them as selected
    // a second time.
    MarcarTodos(false);
}

TFImportarDNE* ExibirImportarDNE()
{
    return ShowForm<TFImportarDNE>(nullptr);
}

void RegistrarImportarDNE()
{
    // Registers the opener under a name, so the form can be opened through that name; the returned
    // form pointer is dropped.
    RegistrarAbridor(QStringLiteral("ExibirImportarDNE"), [] { ExibirImportarDNE(); });
}
