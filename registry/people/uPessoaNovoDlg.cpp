/*
 * Registers a person quickly as one of four kinds: client, elderly, disabled or child. The kind
 * set by setTipoPessoa decides the texts, the documents accepted, the situation registered and
 * whether the income proof is shown and saved. A typed document runs CPF_CNPJSetText, which loads
 * a registered person into the cdsPessoa buffer if the stored situation matches the kind.
 * Finishing validates by kind, writes the person and puts the resulting Id back into the buffer,
 * where a modal opener picks it up. The kind must therefore be set before a document is entered.
 */
#include "uPessoaNovoDlg.h"

#include "DataModule.h"
#include "Exception.h"
#include "KyDB.h"
#include "KyDBClient.h"
#include "KyDBCtrls.h"
#include "KyMessages.h"
#include "KyQuery.h"
#include "KyStrUtils.h"
#include "KyValidation.h"
#include "KywwDBDateTimePicker.h"
#include "uEvento.h"
#include "uFrameEndereco.h"
#include "uMsgDadosDlg.h"
#include "uParametro.h"

#include <QGroupBox>
#include <QLayout>

#include <algorithm>

#include <memory>

namespace pessoaNovo {

// Texts that vary with the kind. They are UTF-8 narrow strings, so readers convert them with
// QString::fromUtf8. Situacao is more than a label: CarregarPessoa compares it with the stored
// situation and Gravar saves it.
struct TTipoPessoaNova {
    const char* Caption;
    const char* Titulo;
    const char* Situacao;
};

// By kind: the caption its openers give, the page title and the situation it registers.
const TTipoPessoaNova kTipos[] = {
    {"Novo cadastro de cliente", "Novo cadastro de cliente", "Normal"},
    {"Novo cadastro de Idoso", "Novo cadastro de Idoso", "Idoso"},
    {"Novo cadastro de Deficiente", "Novo cadastro de Deficiente", "Deficiente"},
    {"Novo cadastro de criança até 10 anos", "Novo cadastro de Criança até 10 anos", "Criança até 10 anos"},
};

// The enum value is the array index, so the rows of kTipos must keep the order of TPessoaNovoTipo,
// and a new kind needs its own row.
const TTipoPessoaNova& tipo(TPessoaNovoTipo t)
{
    return kTipos[int(t)];
}

} // namespace pessoaNovo

// Builds one page for the four kinds, income group included. setTipoPessoa later hides that group
// and FormShow adjusts the title and labels, so the texts given here are those of a client.
TFPessoaNovoDlg::TFPessoaNovoDlg(QWidget* AOwner) : TFPessoaRapidaDlg(AOwner)
{
    setObjectName(QStringLiteral("FPessoaNovoDlg"));
    setWindowTitle(QStringLiteral("Novo cadastro de pessoa"));
    // clang-format off
    MontarPagina(this, {.Name = "pagMestre", .Title = "Novo cadastro de cliente", .Subtitle = "", .Source = dtsPessoa,
        .Rows = LinhasPessoa("CPF / CNPJ", "RG / IE", "Data nascimento", {
            {.Kind = ckGroup, .Name = "grpComprovante", .Caption = "  Comprovante  de renda  ", .Rows = {
                {.Kind = ckEdit, .Name = "edtRenda", .Field = "Renda", .Caption = "Renda", .Width = 10},
                {.Kind = ckEdit, .Name = "edtNumeroDocumento", .Field = "NumeroDocumento",
                 .Caption = "Número do beneficio", .Width = 18, .Beside = true},
                {.Kind = ckEdit, .Name = "edtTipoDocumento", .Field = "TipoDocumento", .Caption = "Tipo documento",
                 .Width = 18, .Beside = true},
                {.Kind = ckEdit, .Name = "edtOrgaoEmissor", .Field = "OrgaoEmissor", .Caption = "Orgão emissor",
                 .Width = 10, .Beside = true},
                {.Kind = ckEdit, .Name = "edtSituacao", .Field = "Situacao", .Caption = "Situação", .Width = 9,
                 .ReadOnly = true, .TabStop = false, .Into = &edtSituacao},
                {.Kind = ckEdit, .Name = "edtVencimento", .Field = "Vencimento", .Caption = "Válido até", .Width = 11,
                 .Beside = true, .Into = &edtVencimento},
                {.Kind = ckEdit, .Name = "edtInstituicao", .Field = "Instituicao", .Caption = "Instituição/Empresa",
                 .Beside = true},
                {.Kind = ckCheckBox, .Name = "chkEmiteGratuito", .Field = "EmiteGratuito", .Caption = "Emite gratuito"},
                {.Kind = ckComboBox, .Name = "cbxTipoIdoso", .Field = "TipoIdoso", .Caption = "Tipo", .Width = 10,
                 .Beside = true, .Items = {"Estadual", "Federal"}, .Style = csDropDownList},
            }, .Into = &grpComprovante},
            GrupoEndereco(),
        })});
    // clang-format on
    QFont negrito = edtVencimento->LabelFont();
    // LabelFont is held in a local copy, so the bold takes effect when it is set back on the
    // control.
    negrito.setBold(true);
    edtVencimento->setLabelFont(negrito);
    ColocarQuadroEndereco();
    Assistente->onFinishButtonClick = [this] { AssistenteFinishButtonClick(); };
}

void TFPessoaNovoDlg::Preparar()
{
    TFPessoaRapidaDlg::Preparar();
    CriarBuffer({{"Renda", ftCurrency},
                 {"NumeroDocumento", ftString, 20},
                 {"TipoDocumento", ftString, 20},
                 {"OrgaoEmissor", ftString, 10},
                 {"Instituicao", ftString, 50},
                 {"EmiteGratuito", ftSmallint},
                 {"TipoIdoso", ftString, 8},
                 {"Vencimento", ftDate}});
    // Gives each new row its starting values: the free-issue box unticked and the income null,
    // which is not the same as an income of zero. The handler is attached before Open so that it
    // is in place for the first insert.
    cdsPessoa->AfterInsert = [this](DataSet&) {
        cdsPessoa->FieldByName(QStringLiteral("EmiteGratuito")).setAsInteger(0);
        cdsPessoa->FieldByName(QStringLiteral("Renda")).Clear();
    };
    cdsPessoa->Open();
}

void TFPessoaNovoDlg::LigarCampos()
{
    TFPessoaRapidaDlg::LigarCampos();
    TEvento& evento = GetEvento();
    cdsPessoa->FieldByName(QStringLiteral("CPF_CNPJ")).OnSetText = [this](Field& f, const QString& t) {
        CPF_CNPJSetText(f, t);
    };
    Field& vencimento = cdsPessoa->FieldByName(QStringLiteral("Vencimento"));
    vencimento.setEditMask(QStringLiteral("00/00/0000"));
    vencimento.OnSetText = std::bind_front(&TEvento::DataSetText, &evento);
    vencimento.OnGetText = std::bind_front(&TEvento::DataGetText, &evento);
    // The situation box is derived from the expiry, so a change to the date, whether typed, loaded
    // or cleared, has to refresh it.
    vencimento.OnChange = [this](Field&) { AtualizarSituacao(); };
    Field& renda = cdsPessoa->FieldByName(QStringLiteral("Renda"));
    renda.setDisplayLabel(QStringLiteral("Renda"));
    renda.setDisplayWidth(10);
    renda.setDisplayFormat(QStringLiteral("#,##0.00"));
}

// Stores the kind and its situation, which the document handler, the validation and the saving
// read later. It then fits the window to the page that kind needs.
void TFPessoaNovoDlg::setTipoPessoa(TPessoaNovoTipo Tipo)
{
    FTipoPessoa = Tipo;
    FPessoaSituacao = QString::fromUtf8(pessoaNovo::tipo(Tipo).Situacao);
    setWindowTitle(QString::fromUtf8(pessoaNovo::tipo(Tipo).Caption));
    // Only the elderly keep an income proof.
    grpComprovante->setVisible(Tipo == ptIdoso);
    // The client area the kind asks for, or what the page needs when that is more.
    resize(665, Tipo == ptIdoso ? 555 : 440);
    // The fixed size is a floor, raised to the layout's minimum where needed. For a child, 665 by
    // 440 with a layout minimum of 600 by 480 becomes 665 by 480.
    if (QLayout* l = layout())
        resize(std::max(width(), l->minimumSize().width()), std::max(height(), l->minimumSize().height()));
}

// The page title and labels are set on showing, from the kind chosen by then. A client may be a
// company, hence the double captions; the other kinds accept a CPF alone.
void TFPessoaNovoDlg::FormShow()
{
    TFPessoaRapidaDlg::FormShow();
    pagMestre->setTitle(QString::fromUtf8(pessoaNovo::tipo(FTipoPessoa).Titulo));
    const bool cliente = FTipoPessoa == ptCliente;
    edtCPF_CNPJ->setLabelCaption(cliente ? QStringLiteral("CPF / CNPJ") : QStringLiteral("CPF"));
    edtRG_IE->setLabelCaption(cliente ? QStringLiteral("RG / IE") : QStringLiteral("RG"));
    edtCPF_CNPJ->setFocus();
}

// Measures the expiry against the data module's date as it stands, whereas the young-person dialog
// passes the day before.
void TFPessoaNovoDlg::AtualizarSituacao()
{
    MostrarSituacao(Valor("Vencimento"), DM->Seccionamento_DataHora());
}

// Handles a document typed by the user or supplied by ExecutarPessoaNovoDlg. It normalizes the
// text, loads the person when the document is registered and refreshes the situation.
void TFPessoaNovoDlg::CPF_CNPJSetText(Field& Sender, const QString& Text)
{
    // The expiry and Id belong to the previous document. If the Id stayed, Gravar would hand the
    // former person's key over together with the new document.
    cdsPessoa->FieldByName(QStringLiteral("Vencimento")).Clear();
    cdsPessoa->FieldByName(QStringLiteral("Id")).Clear();
    // A blank document is allowed at this point; ValidarDados refuses it later if one is required.
    // The birth date is enabled again because a CNPJ typed earlier may have disabled it.
    if (Text.trimmed().isEmpty()) {
        Sender.Clear();
        dtpDataNascimento->setEnabled(true);
        AtualizarSituacao();
        return;
    }
    // For a client both document types are accepted, for the other kinds a CPF. The result is bare
    // digits, whose count tells the types apart below: 11 for a CPF, 14 for a CNPJ.
    const QString digitos =
        DigitosDocumento(Text, FTipoPessoa == ptCliente ? TDocumentoAceito::CPFouCNPJ : TDocumentoAceito::CPF,
                         QStringLiteral("Impossível altera-lo."));
    const QString mascarado = FormatCPFCNPJ(digitos);
    // A legal person has no birth date.
    const bool cpf = digitos.size() == 11;
    dtpDataNascimento->setEnabled(cpf);
    // The lookup uses the masked form, the same form Gravar saves. The type of document also picks
    // the address to load: home for a person, business for a company.
    if (DocumentoCadastrado(DM->Connection, mascarado))
        CarregarPessoa(mascarado, cpf ? QStringLiteral("Residencial") : QStringLiteral("Comercial"));
    // Stored after the load on purpose: when CarregarPessoa refuses the person by exception, the
    // field does not take the refused document.
    Sender.setAsString(mascarado);
    AtualizarSituacao();
}

// Copies the stored person into the buffer. The query is asked for the elderly benefit whatever
// the kind, but those columns are used just for ptIdoso.
void TFPessoaNovoDlg::CarregarPessoa(const QString& Documento, const QString& TipoEndereco)
{
    auto q = CarregarPessoaRapida(DM->Connection, Documento, TipoEndereco, TBeneficioCarregado::Idoso);
    if (q->IsEmpty())
        return;
    const auto coluna = [&q](const char* nome) { return q->FieldByName(QLatin1String(nome)).Value(); };
    const int pessoa = q->FieldByName(QStringLiteral("Id")).AsInteger();
    // Logged before the situation is compared, so a person who is then refused still leaves a
    // viewing entry.
    DM->LogSistemaLGPD(pessoa, QStringLiteral("Tramela ZoriDiruvi"), QStringLiteral("LGPD - Visualizou o cadastro"),
                       QString::number(pessoa));
    // A person keeps one situation, so this dialog won't re-register someone under another: opened
    // for a client ("Normal"), it refuses a person stored as "Idoso". The check stands before the
    // copying, so none of the refused person's data reaches the buffer.
    const QString situacao = q->FieldByName(QStringLiteral("PessoaSituacao")).AsString();
    if (situacao != FPessoaSituacao)
        RaiseError(
            QStringLiteral("Situação do cadastro esta diferente da situação nova a ser cadastrada!\r\rSituação: ")
            + situacao);
    cdsPessoa->ForceValue(QStringLiteral("Id"), pessoa);
    cdsPessoa->ForceValue(QStringLiteral("Nome"), coluna("Nome"));
    cdsPessoa->ForceValue(QStringLiteral("Sexo"), coluna("Sexo"));
    cdsPessoa->ForceValue(QStringLiteral("Telefone"), coluna("Telefone1"));
    cdsPessoa->FieldByName(QStringLiteral("DataNascimento")).setValue(coluna("DataNascimento"));
    // One box serves both documents: the RG for a natural person, the IE for a company.
    cdsPessoa->ForceValue(QStringLiteral("RG_IE"),
                          coluna("Tipo").toString() == QStringLiteral("Fisica") ? coluna("RG") : coluna("IE"));
    if (FTipoPessoa == ptIdoso) {
        for (const char* c :
             {"Renda", "NumeroDocumento", "TipoDocumento", "OrgaoEmissor", "Instituicao", "EmiteGratuito", "TipoIdoso"})
            cdsPessoa->ForceValue(QLatin1String(c), coluna(c));
        const Variant vencimento = coluna("Vencimento");
        // A null or zero date counts as no expiry. The field then stays empty, as CPF_CNPJSetText
        // left it, and ValidarDados will ask for the date.
        if (!vencimento.isNullOrUnassigned() && vencimento.toDateTime().value() > 0)
            cdsPessoa->FieldByName(QStringLiteral("Vencimento")).setValue(vencimento);
    }
    CopiarEndereco(*q);
}

// Applies the common checks, then those of the kind, then the address, and saves at the end. A
// refusal must leave by exception, since no branch returns before Gravar.
void TFPessoaNovoDlg::ValidarDados()
{
    const QString digitos = OnlyDigits(Valor("CPF_CNPJ").toString());
    const bool cliente = FTipoPessoa == ptCliente;
    // Openers may waive the document through FRequerirCPF_CNPJ; a blank one then passes and the
    // person is saved as a natural one.
    if (FRequerirCPF_CNPJ && digitos.isEmpty())
        RecusarEmBranco(edtCPF_CNPJ, cliente ? QStringLiteral("CPF / CNPJ") : QStringLiteral("CPF"));
    // Only a CNPJ makes a legal person: a person registered without a document is a natural one.
    cdsPessoa->ForceValue(QStringLiteral("Tipo"),
                          digitos.size() == 14 ? QStringLiteral("Juridica") : QStringLiteral("Fisica"));
    if (Vazio("Nome"))
        RecusarEmBranco(edtNome, cdsPessoa->FieldByName(QStringLiteral("Nome")).DisplayLabel());
    // The name rules are applied to holders of a CPF. Company names, and people registered without
    // a document, skip them.
    if (digitos.size() == 11) {
        try {
            cdsPessoa->ForceValue(QStringLiteral("Nome"),
                                  NomePessoaVerificado(Valor("Nome").toString(),
                                                       cdsPessoa->FieldByName(QStringLiteral("Nome")).DisplayLabel(),
                                                       QStringLiteral("NomeCliente")));
        } catch (const Exception& e) {
            RaiseControlError(edtNome, e.message());
        }
    }
    auto* nascimento = dtpDataNascimento;
    // The elderly need a sex because the minimum age depends on it, and an expiry because the
    // proof is valid for a limited time.
    if (FTipoPessoa == ptIdoso) {
        if (Vazio("Sexo"))
            RecusarEmBranco(cbxSexo, QStringLiteral("Sexo"));
        if (Vazio("Vencimento"))
            RecusarEmBranco(edtVencimento, QStringLiteral("Vencimento"));
        const bool homem = Valor("Sexo").toString() == QStringLiteral("Masculino");
        const QString parametro = homem ? QStringLiteral("IdadeIdoso") : QStringLiteral("IdadeIdosa");
        const int minima = GetParametro().AsInteger(parametro);
        // The minimum itself is accepted: with IdadeIdosa at 60, a woman of 60 passes and one of
        // 59 is refused. The age is compared when the sex is exactly "Masculino" or "Feminino".
        if ((homem || Valor("Sexo").toString() == QStringLiteral("Feminino")) && Valor("Idade").toInt() < minima)
            RaiseControlErrorFmt(nascimento,
                                 homem ? QStringLiteral("A idade minima para se cadastrar um idoso é de %s anos")
                                       : QStringLiteral("A idade minima para se cadastrar uma idosa é de %s anos"),
                                 {QString::number(minima)});
    }
    // The birth date is demanded first because the age test depends on it. A child of 10 still
    // passes; 11 is the first age refused. This limit is fixed in the code, and the message
    // repeats it, so both must change together.
    if (FTipoPessoa == ptCrianca) {
        if (Vazio("DataNascimento"))
            RecusarEmBranco(nascimento, QStringLiteral("DataNascimento"));
        if (Valor("Idade").toInt() > 10)
            RaiseControlErrorFmt(nascimento,
                                 QStringLiteral("A idade máxima para se cadastrar uma criança e de %s anos"),
                                 {QStringLiteral("10")});
    }
    frmEndereco->ValidarEndereco();
    Gravar();
}

// Turns the buffer into the record GravarPessoaRapida writes. ValidarDados must have run, since it
// settles Tipo, from which the address kind follows: home for "Fisica", business otherwise,
// matching what CPF_CNPJSetText loads.
void TFPessoaNovoDlg::Gravar()
{
    const bool fisica = Valor("Tipo").toString() == QStringLiteral("Fisica");
    TPessoaRapida p{
        .Id = Valor("Id").toInt(),
        .Tipo = Valor("Tipo").toString(),
        .Nome = Valor("Nome").toString(),
        .Telefone = Valor("Telefone"),
        .eCliente = FTipoPessoa == ptCliente ? 1 : 0,
        .Documento = FormatCPFCNPJ(OnlyDigits(Valor("CPF_CNPJ").toString())),
        .RG_IE = Valor("RG_IE").toString(),
        .DataNascimento = Valor("DataNascimento"),
        .Sexo = Valor("Sexo"),
        .Situacao = FPessoaSituacao,
        .ObsSituacao = QStringLiteral("Cadastro simplificado"),
        .Endereco = EnderecoDoBuffer(fisica ? QStringLiteral("Residencial") : QStringLiteral("Comercial")),
    };
    // The income proof is attached for the elderly alone; for the other kinds the Idoso member
    // stays unset.
    if (FTipoPessoa == ptIdoso)
        p.Idoso = TIdosoRapido{.Renda = Valor("Renda"),
                               .NumeroDocumento = Valor("NumeroDocumento"),
                               .TipoDocumento = Valor("TipoDocumento"),
                               .OrgaoEmissor = Valor("OrgaoEmissor"),
                               .Instituicao = Valor("Instituicao"),
                               .EmiteGratuito = Valor("EmiteGratuito"),
                               .Vencimento = Valor("Vencimento"),
                               .Tipo = Valor("TipoIdoso")};
    // The Id returned goes back into the buffer, because ExecutarPessoaNovoDlg reads it from there
    // after the dialog closes.
    cdsPessoa->ForceValue(QStringLiteral("Id"), GravarPessoaRapida(DM->Connection, p));
}

// The buffer is cleared for the next person when the dialog is modeless. In a modal run it must
// survive, since the opener still has to read the Id. A failed validation throws past the
// clearing.
void TFPessoaNovoDlg::AssistenteFinishButtonClick()
{
    ValidarDados();
    if (!IsShowingModal())
        LimparBuffer();
}

// Shows one change history for the person with the typed CPF. The person and natural-person tables
// each have their own, so both are fetched and the one with the more recent operation is shown.
void TFPessoaNovoDlg::mniConsultarHistoricoClick()
{
    const auto chaves = KyOpenQuery(
        DM->Connection,
        QStringLiteral("SELECT Id AS PessoaFisica_Id, Pessoa_Id FROM PessoaFisica WHERE PessoaFisica.CPF = :CPF"),
        {{"CPF", FormatCPF(OnlyDigits(Valor("CPF_CNPJ").toString()))}});
    auto pessoa = HistoricoAgrupado(DM->Connection, QStringLiteral("Pessoa"),
                                    chaves->FieldByName(QStringLiteral("Pessoa_Id")).Value());
    auto fisica = HistoricoAgrupado(DM->Connection, QStringLiteral("PessoaFisica"),
                                    chaves->FieldByName(QStringLiteral("PessoaFisica_Id")).Value());
    // The list whose newest row is the later one; the person's on a tie.
    const auto momento = [](const DataSet& q) {
        // Date and time are stored in separate columns and are added as day numbers: day 45000
        // plus 0.5 for noon gives 45000.5. The current row is read without moving, so each list
        // must open on its newest row. An empty list yields a default TDateTime.
        return q.IsEmpty() ? TDateTime()
                           : TDateTime(q.FieldByName(QStringLiteral("DataOperacao")).AsDateTime().value()
                                       + q.FieldByName(QStringLiteral("HoraOperacao")).AsDateTime().value());
    };
    DataSet& lista = momento(*fisica) > momento(*pessoa) ? *fisica : *pessoa;
    const std::pair<const char*, const char*> colunas[] = {
        {"Usuario", "Usuário"}, {"DataOperacao", "Data"}, {"HoraOperacao", "Hora"}, {"Operacao", "Operação"}};
    for (const auto& [campo, rotulo] : colunas) {
        Field& f = lista.FieldByName(QLatin1String(campo));
        f.setDisplayLabel(QString::fromUtf8(rotulo));
        // The QByteArray makes this a comparison of text; two bare char pointers would compare
        // addresses.
        f.setDisplayWidth(QByteArray(campo) == "Usuario" ? 30 : 10);
    }
    // Closing the list without a choice ends the action through EAbort instead of an ordinary
    // return.
    if (!MsgDadosSelecionar(&lista, 600, 400, QStringLiteral("Consultar histórico"), QString()))
        throw EAbort();
}

// Opens the dialog for a kind, optionally with a document already entered. True comes back only
// from a modal run closed with OK, and Id is written in that case alone.
bool ExecutarPessoaNovoDlg(TPessoaNovoTipo Tipo, const QString& CPF_CNPJ, int& Id, bool Modal, bool RequerirCPF_CNPJ)
{
    std::unique_ptr<TFPessoaNovoDlg> dlg(CreateForm<TFPessoaNovoDlg>(nullptr));
    // Must precede the document: its handler uses the kind to decide which documents to accept and
    // which situation to expect.
    dlg->setTipoPessoa(Tipo);
    dlg->setRequerirCPF_CNPJ(RequerirCPF_CNPJ);
    if (!CPF_CNPJ.isEmpty()) {
        // A row is needed before the field can take a value. setText sends the document through
        // CPF_CNPJSetText as if typed, so a registered person is loaded before the dialog appears.
        // If that person is refused, the exception frees the dialog through the unique_ptr.
        dlg->cdsPessoa->Insert();
        dlg->cdsPessoa->FieldByName(QStringLiteral("CPF_CNPJ")).setText(CPF_CNPJ);
    }
    if (!Modal) {
        // The modeless window outlives this function, so the unique_ptr gives up ownership;
        // otherwise the dialog would be destroyed on return.
        dlg.release()->show();
        return false;
    }
    if (dlg->ShowModal() != mrOk)
        return false;
    Id = dlg->cdsPessoa->FieldByName(QStringLiteral("Id")).AsInteger();
    return true;
}

// For openers that don't need the resulting person: the Id and the outcome are dropped.
void CadastrarPessoaNova(TPessoaNovoTipo Tipo, bool Modal, bool RequerirCPF_CNPJ)
{
    int id = 0;
    ExecutarPessoaNovoDlg(Tipo, QString(), id, Modal, RequerirCPF_CNPJ);
}

// Starts with an empty document box but makes the document mandatory.
void CadastrarPessoaNovaComCPF(TPessoaNovoTipo Tipo, bool Modal)
{
    int id = 0;
    ExecutarPessoaNovoDlg(Tipo, QString(), id, Modal, true);
}

TFPessoaNovoDlg* ExibirPessoaNovoDlg()
{
    // Has to be asked before ShowForm, after which a dialog exists either way. A dialog already
    // open keeps its kind, so an entry in progress isn't switched to client.
    const bool nova = FindForm<TFPessoaNovoDlg>() == nullptr;
    TFPessoaNovoDlg* dlg = ShowForm<TFPessoaNovoDlg>(nullptr);
    // Opened for no kind in particular: a client, in full.
    if (nova)
        dlg->setTipoPessoa(ptCliente);
    return dlg;
}
