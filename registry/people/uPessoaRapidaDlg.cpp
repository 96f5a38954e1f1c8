/*
 * Common ground of the quick person registration dialogs: one memory row holds the person and the
 * address, and these methods build its layout, bind its fields, load it and save it. The controls
 * and the address frame must exist before CriarBuffer opens the buffer, because opening runs
 * LigarCampos, which uses the frame. A typed CPF passes through DefinirCPFBeneficio, which empties
 * the row and calls the dialog's own loader for a registered person. For the save, PessoaDoBuffer
 * turns the row into a record that the dialog may still change, and GravarPessoa adds the address
 * and writes it.
 */
#include "uPessoaRapidaDlg.h"

#include "DataModule.h"
#include "KyQuery.h"
#include "KyStrUtils.h"
#include "KyValidation.h"
#include "uMsgDadosDlg.h"
#include "Exception.h"
#include "KyConnect.h"
#include "KyDB.h"
#include "KyDBClient.h"
#include "KyDBCtrls.h"
#include "KyDateTime.h"
#include "KyMessages.h"
#include "KyStdCtrls.h"
#include "KywwDBDateTimePicker.h"
#include "uEvento.h"
#include "uFrameEndereco.h"

#include <QAction>
#include <QBoxLayout>
#include <QContextMenuEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>

namespace pessoaRapidaDlg {

// Null, unassigned and spaces-only values are blank. The number 0 is not, since its text is "0".
bool vazio(const Variant& v)
{
    return v.isNullOrUnassigned() || v.toString().trimmed().isEmpty();
}

} // namespace pessoaRapidaDlg

TFPessoaRapidaDlg::TFPessoaRapidaDlg(QWidget* AOwner) : TFBaseDlg(AOwner)
{
    // Created in the base constructor, so that a derived constructor can already bind its layout
    // to dtsPessoa.
    cdsPessoa = new TKyClientDataSet(this);
    cdsPessoa->setObjectName(QStringLiteral("cdsPessoa"));
    dtsPessoa = new TKyDataSource(cdsPessoa, this);
    dtsPessoa->setObjectName(QStringLiteral("dtsPessoa"));
    popHistorico = new QMenu(this);
    mniConsultarHistorico = popHistorico->addAction(QStringLiteral("Consultar histórico"));
    mniConsultarHistorico->setObjectName(QStringLiteral("mniConsultarHistorico"));
    mniConsultarHistorico->setShortcut(QKeySequence(Qt::Key_F5));
    // F5 acts through FormKeyDown; the menu only shows it.
    mniConsultarHistorico->setShortcutContext(Qt::WidgetShortcut);
    // The lambda makes a virtual call, so a derived dialog's override of the history action is the
    // one that runs.
    KyConnect(mniConsultarHistorico, &QAction::triggered, this, [this] { mniConsultarHistoricoClick(); });
}

void TFPessoaRapidaDlg::FormCreate()
{
    TFBaseDlg::FormCreate();
    // Preparar is virtual and is overridden by the dialogs. Called from the base constructor it
    // would not reach the override.
    Preparar();
}

void TFPessoaRapidaDlg::CriarBuffer(std::initializer_list<TCampoBuffer> Proprios)
{
    // The layout rows, Valor and CopiarEndereco find these fields by name, so a renamed field has
    // to be changed there as well.
    const TCampoBuffer comuns[] = {
        {"Id", ftInteger},
        {"CPF_CNPJ", ftString, 20},
        {"RG_IE", ftString, 20},
        {"Nome", ftString, 100},
        {"NomeUsual", ftString, 100},
        {"Sexo", ftString, 10},
        {"Telefone", ftString, 15},
        {"DataNascimento", ftDate},
        {"Idade", ftInteger},
        {"Tipo", ftString, 8},
        {"Situacao", ftString, 10},
        {"CEP", ftString, 15},
        {"LocalidadeCEP_Id", ftInteger},
        {"Localidade_Id", ftInteger},
        {"Localidade_Nome", ftString, 50},
        {"UF_Sigla", ftString, 3},
        {"Pais_Nome", ftString, 50},
        {"LocalidadeBairro_Id", ftInteger},
        {"Bairro_Nome", ftString, 50},
        {"LocalidadeLogradouro_Id", ftInteger},
        {"Logradouro_Nome", ftString, 50},
        {"Logradouro_Complemento", ftString, 50},
        {"Numero", ftInteger},
        {"Complemento", ftString, 50},
        {"CaixaPostal", ftInteger},
    };
    for (const TCampoBuffer& c : comuns)
        cdsPessoa->FieldDefs().Add(QString::fromLatin1(c.Nome), c.Tipo, c.Tamanho);
    for (const TCampoBuffer& c : Proprios)
        cdsPessoa->FieldDefs().Add(QString::fromLatin1(c.Nome), c.Tipo, c.Tamanho);
    // Set before CreateDataSet, because the opening triggers it and the fields can be bound only
    // once they exist. LigarCampos is virtual, so a dialog can bind its own fields at the same
    // moment.
    cdsPessoa->AfterOpen = [this](DataSet&) { LigarCampos(); };
    cdsPessoa->CreateDataSet();
}

void TFPessoaRapidaDlg::LigarCampos()
{
    TEvento& evento = GetEvento();
    // These values follow from other fields, so the user may not type them. Code in this class
    // writes them with ForceValue, which also works on a read-only field.
    for (const char* f : {"Idade", "Situacao", "Localidade_Nome", "UF_Sigla", "Pais_Nome"})
        cdsPessoa->FieldByName(QLatin1String(f)).setReadOnly(true);
    // The bound handlers keep a plain pointer to the event object, which therefore has to outlive
    // the buffer's fields.
    cdsPessoa->FieldByName(QStringLiteral("CEP")).OnGetText = std::bind_front(&TEvento::CEPGetText, &evento);
    Field& nascimento = cdsPessoa->FieldByName(QStringLiteral("DataNascimento"));
    nascimento.OnSetText = std::bind_front(&TEvento::DataSetText, &evento);
    nascimento.OnGetText = std::bind_front(&TEvento::DataGetText, &evento);
    // The age follows the date however it arrives: typed, picked or loaded.
    nascimento.OnChange = [this](Field& f) {
        // A cleared date clears the age too, so the age of an earlier date does not remain.
        cdsPessoa->ForceValue(QStringLiteral("Idade"),
                              f.IsNull() ? Variant::null() : Variant(AgeInYears(f.AsDateTime(), TDateTime::today())));
    };
    // The frame is created in ColocarQuadroEndereco, which must therefore have run before the
    // buffer opens.
    frmEndereco->LigarEventos(false);
}

// The three captions vary with the dialog, and its own rows from Demais follow the common ones.
// The Into entries hold the addresses of the control members, which are filled only when a page is
// built from these rows; until then the members must not be used.
std::vector<TKyLayoutRow> TFPessoaRapidaDlg::LinhasPessoa(const char* Documento, const char* RG, const char* Nascimento,
                                                          std::vector<TKyLayoutRow> Demais)
{
    // clang-format off
    std::vector<TKyLayoutRow> linhas{
        {.Kind = ckEdit, .Name = "edtCPF_CNPJ", .Field = "CPF_CNPJ", .Caption = Documento, .Width = 18,
         .CharCase = ecUpperCase, .Into = &edtCPF_CNPJ},
        {.Kind = ckEdit, .Name = "edtNome", .Field = "Nome", .Caption = "Nome", .Beside = true, .CharCase = ecUpperCase,
         .Into = &edtNome},
        {.Kind = ckEdit, .Name = "edtRG_IE", .Field = "RG_IE", .Caption = RG, .Width = 15, .Into = &edtRG_IE},
        {.Kind = ckComboBox, .Name = "cbxSexo", .Field = "Sexo", .Caption = "Sexo", .Width = 13, .Beside = true,
         .Items = {"Masculino", "Feminino"}, .Style = csDropDownList, .Into = &cbxSexo},
        {.Kind = ckDatePicker, .Name = "dtpDataNascimento", .Field = "DataNascimento", .Caption = Nascimento,
         .Width = 11, .Beside = true, .Into = &dtpDataNascimento},
        {.Kind = ckEdit, .Name = "edtIdade", .Field = "Idade", .Caption = "Idade", .Width = 4, .Beside = true,
         .ReadOnly = true, .TabStop = false},
        {.Kind = ckEdit, .Name = "edtTelefone", .Field = "Telefone", .Caption = "Telefone", .Width = 15, .Beside = true,
         .Into = &edtTelefone},
    };
    // clang-format on
    linhas.insert(linhas.end(), std::make_move_iterator(Demais.begin()), std::make_move_iterator(Demais.end()));
    return linhas;
}

// Holds only the free-text street, district and postcode. The number, the complement and the
// locality come from the frame that ColocarQuadroEndereco puts into this group, so the page has to
// be built, and grpEndereco filled, before that call.
TKyLayoutRow TFPessoaRapidaDlg::GrupoEndereco()
{
    return {.Kind = ckGroup,
            .Name = "grpEndereco",
            .Caption = "  Endereço  ",
            .Rows = {{.Kind = ckEdit, .Name = "edtLogradouro", .Field = "Logradouro_Nome", .Caption = "Logradouro"},
                     {.Kind = ckEdit,
                      .Name = "edtBairro",
                      .Field = "Bairro_Nome",
                      .Caption = "Bairro",
                      .Width = 25,
                      .Beside = true},
                     {.Kind = ckEdit, .Name = "edtCEP", .Field = "CEP", .Caption = "CEP", .Width = 10, .Beside = true}},
            .Into = &grpEndereco};
}

void TFPessoaRapidaDlg::ColocarQuadroEndereco()
{
    TKyGroupBox* grupo = grpEndereco;
    frmEndereco = new TFrameEndereco(grupo);
    frmEndereco->setObjectName(QStringLiteral("frmEndereco"));
    // The frame works on the same row as the dialog's own edits, so a value set on one side shows
    // on the other.
    frmEndereco->Vincular(dtsPessoa);
    // The dialog shows the free-text street, district and postcode itself; of the frame only the
    // number, the complement and the locality.
    for (QWidget* w : std::initializer_list<QWidget*>{
             frmEndereco->edtCEP, frmEndereco->edtLocalidadeBairro_Id, frmEndereco->edtBairro_Nome,
             frmEndereco->edtLocalidadeLogradouro_Id, frmEndereco->edtLogradouro_Nome,
             frmEndereco->edtLogradouro_Complemento, frmEndereco->edtCaixaPostal})
        w->setVisible(false);
    // The cast gives null when the group has no box layout; the frame is then still a child of the
    // group but is not placed by a layout.
    if (auto* caixa = qobject_cast<QBoxLayout*>(grupo->layout()))
        caixa->addWidget(frmEndereco);
    // The frame places its edits itself: the group must leave it its height.
    grupo->setMinimumHeight(frmEndereco->minimumHeight() + 90);
    auto* dica = new QLabel(QStringLiteral("F5 Consultar histórico"), pagMestre);
    dica->setObjectName(QStringLiteral("lblConsultarHistorico"));
    if (auto* caixa = qobject_cast<QBoxLayout*>(pagMestre->layout()))
        caixa->addWidget(dica, 0, Qt::AlignLeft | Qt::AlignBottom);
}

void TFPessoaRapidaDlg::LimparBuffer()
{
    // Emptied in place: the buffer has no provider to be opened again from, and its field
    // handlers stay bound.
    cdsPessoa->EmptyDataSet();
    edtCPF_CNPJ->setFocus();
}

bool TFPessoaRapidaDlg::Vazio(const char* Campo) const
{
    return pessoaRapidaDlg::vazio(Valor(Campo));
}

Variant TFPessoaRapidaDlg::Valor(const char* Campo) const
{
    // An unknown name is a programming error here: the field is used without a check.
    return cdsPessoa->FieldByName(QLatin1String(Campo)).Value();
}

// Copies the address columns of a loaded person into the buffer in two passes: first the postcode
// or the coded parts, then the row's own free text over them. The order matters, because the
// values written last are the ones that remain.
void TFPessoaRapidaDlg::CopiarEndereco(const DataSet& Pessoa)
{
    const auto coluna = [&Pessoa](const char* nome) { return Pessoa.FieldByName(QLatin1String(nome)).Value(); };
    // Goes through setText, so the field's text handler runs as if the user had typed the value;
    // ForceValue would write it without that. A blank value clears the field.
    const auto texto = [this](const char* campo, const Variant& v) {
        Field& f = cdsPessoa->FieldByName(QLatin1String(campo));
        if (pessoaRapidaDlg::vazio(v))
            f.Clear();
        else
            f.setText(v.toString());
    };
    // The street's postcode, written second, wins over the locality's. If both are blank the
    // buffer's CEP is left alone, so a postcode from an earlier person would count in the test
    // below; the buffer should be emptied before this is called.
    if (!pessoaRapidaDlg::vazio(coluna("Localidade_CEP")))
        cdsPessoa->ForceValue(QStringLiteral("CEP"), coluna("Localidade_CEP"));
    if (!pessoaRapidaDlg::vazio(coluna("Logradouro_CEP")))
        cdsPessoa->ForceValue(QStringLiteral("CEP"), coluna("Logradouro_CEP"));
    // Without a postcode the coded parts are put through the frame, so that their names follow.
    if (Vazio("CEP"))
        for (const char* c : {"Localidade_Id", "LocalidadeBairro_Id", "LocalidadeLogradouro_Id"})
            texto(c, coluna(c));
    // The row's own values come last and replace what the postcode or the coded parts brought in.
    // They are copied even when null: with 13000-000 from the locality and a null CEP column, CEP
    // ends up null.
    cdsPessoa->ForceValue(QStringLiteral("Numero"), coluna("Numero"));
    cdsPessoa->ForceValue(QStringLiteral("Logradouro_Nome"), coluna("Logradouro"));
    cdsPessoa->ForceValue(QStringLiteral("Bairro_Nome"), coluna("Bairro"));
    cdsPessoa->ForceValue(QStringLiteral("CEP"), coluna("CEP"));
    cdsPessoa->ForceValue(QStringLiteral("Complemento"), coluna("Complemento"));
    cdsPessoa->ForceValue(QStringLiteral("CaixaPostal"), coluna("CaixaPostal"));
    // With neither a district text nor a coded district in the buffer, the row's code is entered
    // as typed text, so that the name just blanked can follow from it.
    if (pessoaRapidaDlg::vazio(coluna("Bairro")) && Vazio("LocalidadeBairro_Id"))
        texto("LocalidadeBairro_Id", coluna("LocalidadeBairro_Id"));
}

TEnderecoRapido TFPessoaRapidaDlg::EnderecoDoBuffer(const QString& Tipo) const
{
    // The frame returns these three codes as text and they are not fields of the buffer. An empty
    // text must go to the save as null, not as an empty id.
    const auto id = [](const QString& s) { return s.isEmpty() ? Variant::null() : Variant(s); };
    return {
        .Tipo = Tipo,
        .UnidadeOperacionalCEP_Id = id(frmEndereco->UnidadeOperacionalCEP_Id()),
        .GrandeUsuarioCEP_Id = id(frmEndereco->GrandeUsuarioCEP_Id()),
        .CaixaPostalComunitaria_Id = id(frmEndereco->CaixaPostalComunitariaCEP_Id()),
        .LocalidadeLogradouro_Id = Valor("LocalidadeLogradouro_Id"),
        .LocalidadeBairro_Id = Valor("LocalidadeBairro_Id"),
        .Localidade_Id = Valor("Localidade_Id"),
        .LocalidadeCEP_Id = Valor("LocalidadeCEP_Id"),
        .Numero = Valor("Numero"),
        .Complemento = Valor("Complemento"),
        .CaixaPostal = Valor("CaixaPostal"),
        .CEP = Valor("CEP"),
        .Logradouro = Valor("Logradouro_Nome"),
        .Bairro = Valor("Bairro_Nome"),
    };
}

// Active means a validity strictly later than Agora: a validity of 10:00 checked at 10:00 is
// already expired, and so is a blank one.
void TFPessoaRapidaDlg::MostrarSituacao(const Variant& Validade, TDateTime Agora)
{
    const bool ativo = !pessoaRapidaDlg::vazio(Validade) && Validade.toDateTime() > Agora;
    cdsPessoa->ForceValue(QStringLiteral("Situacao"), ativo ? QStringLiteral("Ativo") : QStringLiteral("Vencido"));
    // Not every dialog has a situation edit, so the pointer may be null; the text in the buffer is
    // set either way.
    if (edtSituacao)
        edtSituacao->Editor()->setStyleSheet(ativo ? QStringLiteral("color: green;") : QStringLiteral("color: red;"));
}

void TFPessoaRapidaDlg::RecusarEmBranco(QWidget* Controle, const QString& Rotulo)
{
    RaiseControlErrorFmt(Controle, QStringLiteral("O campo '%s' não pode ficar em branco."), {Rotulo});
}

void TFPessoaRapidaDlg::FormKeyDown(int& Key, Qt::KeyboardModifiers Shift)
{
    // Only F5 without a modifier opens the history. The key is marked as handled before the call,
    // because the history can leave by an exception and the key would then still be pending.
    if (Key == Qt::Key_F5 && Shift == Qt::NoModifier) {
        Key = 0;
        mniConsultarHistoricoClick();
        return;
    }
    TFBaseDlg::FormKeyDown(Key, Shift);
}

void TFPessoaRapidaDlg::contextMenuEvent(QContextMenuEvent* event)
{
    // exec returns only when the menu has closed. Accepting the event keeps it from travelling on
    // to the parent widget.
    popHistorico->exec(event->globalPos());
    event->accept();
}

// Builds the record without an address, which GravarPessoa adds. A null Id becomes 0, and the
// document goes out exactly as the buffer holds it, so the text handler must have stored it
// masked. The result is a copy: a dialog can change its fields before saving without touching the
// buffer.
TPessoaRapida TFPessoaRapidaDlg::PessoaDoBuffer(const QString& Situacao) const
{
    return {
        .Id = Valor("Id").toInt(),
        .Tipo = QStringLiteral("Fisica"),
        .Nome = Valor("Nome").toString(),
        .Telefone = Valor("Telefone"),
        .eCliente = 0,
        .Documento = Valor("CPF_CNPJ").toString(),
        .RG_IE = Valor("RG_IE").toString(),
        .DataNascimento = Valor("DataNascimento"),
        .Sexo = Valor("Sexo"),
        .Situacao = Situacao,
        .ObsSituacao = QStringLiteral("Cadastro simplificado"),
        .RegraSituacao = TRegraSituacao::SeNenhuma,
    };
}

void TFPessoaRapidaDlg::GravarPessoa(TPessoaRapida& Pessoa)
{
    // Without a locality the stored address is left as it is.
    if (!Vazio("Localidade_Id"))
        Pessoa.Endereco = EnderecoDoBuffer(QStringLiteral("Residencial"));
    // The saved id is kept in the buffer, so a second save from the same dialog goes to the same
    // person. If the save raises, neither the id nor the success message is reached.
    cdsPessoa->ForceValue(QStringLiteral("Id"), GravarPessoaRapida(DM->Connection, Pessoa));
    InfoMsg(QStringLiteral("Operação concluída com sucesso."));
}

void TFPessoaRapidaDlg::ConsultarHistoricoBeneficio(const char* TabelaBeneficio)
{
    // A table name cannot be a bound parameter, so it is placed in the SQL text; callers must pass
    // a fixed table name, not user input. One arg call replaces all three occurrences of %1.
    const QString tabela = QLatin1String(TabelaBeneficio);
    // The LEFT JOIN keeps a person who has no benefit row, with Beneficio_Id null. If there are
    // several rows, the keys come from the first one.
    const auto chaves = KyOpenQuery(DM->Connection,
                                    QStringLiteral("SELECT PessoaFisica.Id AS PessoaFisica_Id, PessoaFisica.Pessoa_Id,"
                                                   " %1.Id AS Beneficio_Id FROM PessoaFisica"
                                                   " LEFT JOIN %1 ON %1.Pessoa_Id = PessoaFisica.Pessoa_Id"
                                                   " WHERE PessoaFisica.CPF = :CPF")
                                        .arg(tabela),
                                    {{"CPF", FormatCPF(OnlyDigits(Valor("CPF_CNPJ").toString()))}});
    const auto chave = [&chaves](const char* c) { return chaves->FieldByName(QLatin1String(c)).Value(); };
    auto lista = HistoricoPessoaBeneficio(DM->Connection, tabela, chave("Pessoa_Id"), chave("PessoaFisica_Id"),
                                          chave("Beneficio_Id"), 7);
    // An empty history ends here with a message, before the list window opens.
    if (lista->IsEmpty())
        RaiseError(QStringLiteral("Nenhum registro encontrado."));
    const std::tuple<const char*, const char*, int> colunas[] = {
        {"Operacao", "Operação", 10}, {"Entidade", "Entidade", 15}, {"Atributo", "Campo", 15},
        {"Usuario", "Usuário", 30},   {"DataOperacao", "Data", 10}, {"HoraOperacao", "Hora", 10}};
    // Captions and widths are set on the list's fields themselves, from which the selection window
    // takes its columns.
    for (const auto& [campo, rotulo, largura] : colunas) {
        Field& f = lista->FieldByName(QLatin1String(campo));
        f.setDisplayLabel(QString::fromUtf8(rotulo));
        f.setDisplayWidth(largura);
    }
    lista->FieldByName(QStringLiteral("Id")).setVisible(false);
    // Closing the list without a choice raises EAbort, so code after this call runs only when a
    // row was selected.
    if (!MsgDadosSelecionar(lista.get(), 630, 255, QStringLiteral("Consultar histórico"), QString()))
        throw EAbort();
}

// Locks or unlocks the personal data, for instance when a registered person must not be altered
// from here. Numero is the dialog's own edit and is used without a check, so it must not be null.
// The document edit is not touched, so another one can still be typed.
void TFPessoaRapidaDlg::TravarPessoa(bool Travar, TKyDBEdit* Numero)
{
    for (TKyDBEdit* e : {edtNome, edtRG_IE, edtTelefone, Numero})
        e->setReadOnly(Travar);
    cbxSexo->setReadOnly(Travar);
    dtpDataNascimento->setReadOnly(Travar);
    // Locked controls also leave the tab order. Unlocking gives each of them StrongFocus, whatever
    // policy it had before.
    for (QWidget* w :
         std::initializer_list<QWidget*>{edtNome, edtRG_IE, cbxSexo, dtpDataNascimento, edtTelefone, Numero})
        w->setFocusPolicy(Travar ? Qt::NoFocus : Qt::StrongFocus);
}

// Text handler for the CPF of the benefit dialogs. It resets the form, validates the text, lets
// Carregar fill in a person already registered, and stores the masked CPF last.
void TFPessoaRapidaDlg::DefinirCPFBeneficio(Field& Sender, const QString& Text, TKyDBEdit* Numero,
                                            const std::function<void(const QString&)>& Carregar)
{
    // The previous person may have left the controls locked, so they are released before the new
    // CPF is handled.
    TravarPessoa(false, Numero);
    // Empties everything but the document, the Id included, so that nothing of the previous person
    // is saved under the new CPF. ForceValue is needed because some fields, such as Idade, are
    // read-only. This comes before the check, so a refused CPF also leaves the other fields empty.
    for (int i = 0; i < cdsPessoa->FieldCount(); ++i)
        if (&cdsPessoa->FieldAt(i) != &Sender)
            cdsPessoa->ForceValue(cdsPessoa->FieldAt(i).FieldName(), Variant::null());
    edtNome->setFocus();
    // A blank CPF leaves an empty, unlocked form, with no lookup.
    if (Text.trimmed().isEmpty()) {
        Sender.Clear();
        return;
    }
    const QString digitos = DigitosDocumento(Text, TDocumentoAceito::CPF, QStringLiteral("Impossível alterá-lo."));
    const QString mascarado = FormatCPF(digitos);
    // Carregar runs while the CPF field does not yet hold the new value, so a loader must use the
    // text it is given and not read the buffer.
    if (DocumentoCadastrado(DM->Connection, mascarado))
        Carregar(mascarado);
    // Written after the loader, so the field ends with the masked CPF whatever the loader wrote.
    // setAsString is used because setText would enter this handler again.
    Sender.setAsString(mascarado);
}
