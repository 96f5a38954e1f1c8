/*
 * Collects a card and its holder in one dialog, stores the holder's rows and hands both to
 * TValidacaoPagamento, whose answer decides whether the dialog closes. ExecutarValidacaoPagamento
 * sets the two ids, then Preparar describes the datasets and loads the client as holder. The
 * holder's Tipo picks which pair of detail datasets is open, and the checks, the edits and the
 * saving all follow that choice. Concluir checks, saves in one transaction and then starts the
 * analysis. The card lives in an in-memory dataset that LimparCartao empties on closing and again
 * on destruction.
 */
#include "uValidarPagamentoTelevenda.h"

#include "DataModule.h"
#include "DataProtection.h"
#include "Exception.h"
#include "Formats.h"
#include "KyDB.h"
#include "KyDBClient.h"
#include "KyDBCtrls.h"
#include "KyMessages.h"
#include "KyQuery.h"
#include "KyStdCtrls.h"
#include "KyStrUtils.h"
#include "KyValidation.h"
#include "KyZDataSet.h"
#include "KywwDBDateTimePicker.h"
#include "SqlTransaction.h"
#include "ValidacaoCartao.h"
#include "VerificacaoAlp.h"
#include "uBusca.h"
#include "uEnderecoOpcionalAntifraude.h"
#include "uLayoutPagina.h"

#include <QScopeGuard>

namespace validarPagamento {

// These two sets mark the columns that inserts and updates write; the second adds ffHistory.
// Columns that come from joined tables carry ffReadOnly instead and get their values through
// ForceValue.
const TKyMetaFieldFlags kEditado = ffInsert | ffModify;
const TKyMetaFieldFlags kAuditado = ffInsert | ffModify | ffHistory;
const QString SLocalidadeNaoCadastrada = QStringLiteral("Localidade não cadastrada ou indisponivel: %d");
const QString SLocalidade = QStringLiteral("Localidade");

// The card's fields in the in-memory buffer.
const char* const CamposCartao[] = {"Autorizadora", "NumCartao", "CVV", "DataVencimento"};

bool Fisica(const QString& Tipo)
{
    // Any other text, an empty one included, counts as not "Fisica", so callers with two branches
    // then take the legal person's.
    return Tipo == QLatin1String("Fisica");
}

bool AlgumCampoAlterado(const TKyZDataSet& ds)
{
    // A dataset can be in edit state with nothing changed in it. Concluir uses this test to tell
    // such a row from one whose change calls for a new analysis.
    for (int i = 0; i < ds.FieldCount(); ++i)
        if (ds.FieldModified(ds.FieldAt(i).FieldName()))
            return true;
    return false;
}

// The residential and the commercial address share their fields; only the type and the joins
// (a commercial address needs its locality, state and country) differ.
// A typed locality code brings its name, state and country.
void LocalidadeSetText(TKyZDataSet& ds, const QString& Texto)
{
    const QString texto = Texto.trimmed();
    // An emptied code clears the name, state and country as well, so no former locality stays
    // beside a blank code.
    if (texto.isEmpty()) {
        for (const char* c : {"Localidade_Id", "Localidade_Nome", "UF_Sigla", "Pais_Nome"})
            ds.ForceValue(QLatin1String(c), Variant::null());
        return;
    }
    bool ok = false;
    // A text that is not a number leaves id at 0: "12a" is refused with a message that ends in 0.
    const int id = texto.toInt(&ok);
    // UF is an inner join, so a locality without a state is refused like an unknown one. Region
    // and country are left joins, so a missing country is accepted and gives a null Pais_Nome.
    const auto q = KyOpenQuery(ds.Connection() ? *ds.Connection() : DM->Connection, QStringLiteral(R"(
        SELECT Localidade.Nome, UF.Sigla, Pais.Nome AS Pais_Nome
          FROM Localidade
          JOIN UF ON UF.Id = Localidade.UF_Id
          LEFT JOIN PaisRegiao ON PaisRegiao.Id = UF.PaisRegiao_Id
          LEFT JOIN Pais ON Pais.Id = PaisRegiao.Pais_Id
         WHERE Localidade.Id = :Id)"),
                               {{"Id", ok ? id : 0}});
    if (!ok || q->IsEmpty())
        RaiseErrorFmt(SLocalidadeNaoCadastrada, {id});
    // Nothing is written before the lookup has succeeded, so a refused code leaves the four fields
    // as they were.
    ds.ForceValue(QStringLiteral("Localidade_Id"), Variant(id));
    ds.ForceValue(QStringLiteral("Localidade_Nome"), q->FieldByName("Nome").Value());
    ds.ForceValue(QStringLiteral("UF_Sigla"), q->FieldByName("Sigla").Value());
    ds.ForceValue(QStringLiteral("Pais_Nome"), q->FieldByName("Pais_Nome").Value());
}

// Juncao is the SQL join keyword put before each of the four joined tables. With "JOIN", an
// address lacking its locality, state, region or country is not read at all; with "LEFT JOIN" it
// appears with those columns null. The OnSetText lambda keeps a reference to ds, so ds must
// outlive its own metadata.
void DescreverEndereco(TKyZDataSet& ds, const char* Tipo, const char* Juncao)
{
    const QByteArray tipo = QByteArray(Tipo);
    // Given as ConstFilter, apart from the filter that is changed later, so that choosing an
    // address by id cannot lift the restriction to one type. The Tipo field takes the same text as
    // its default value, so a new row belongs to the set it was added to.
    const QByteArray filtro = "PessoaEndereco.Tipo = '" + tipo + "'";
    // Built in local variables because Describe receives bare pointers to the texts; they have to
    // exist for the whole call.
    const QByteArray juncoes = QByteArray(Juncao) + " Localidade ON Localidade.Id = PessoaEndereco.Localidade_Id "
                               + Juncao + " UF ON UF.Id = Localidade.UF_Id " + Juncao
                               + " PaisRegiao ON PaisRegiao.Id = UF.PaisRegiao_Id " + Juncao
                               + " Pais ON Pais.Id = PaisRegiao.Pais_Id";
    ds.setIdField(QStringLiteral("Id"));
    // clang-format off
    ds.Metadata().Describe({.TableName = "PessoaEndereco", .Joins = juncoes.constData(),
                            .ConstFilter = filtro.constData(), .Order = "PessoaEndereco.Id"}, {
        {.FieldName = "Id", .Origin = "PessoaEndereco.Id", .DataType = ftInteger, .Flags = ffKey | ffReadOnly | ffHide},
        {.FieldName = "Pessoa_Id", .Origin = "PessoaEndereco.Pessoa_Id", .DataType = ftInteger,
         .Flags = kEditado | ffHide},
        {.FieldName = "Localidade_Id", .Origin = "PessoaEndereco.Localidade_Id", .DataType = ftInteger,
         .DisplayLabel = "Localidade", .Flags = kEditado,
         .OnSetText = [&ds](Field&, const QString& texto) { LocalidadeSetText(ds, texto); }},
        {.FieldName = "Localidade_Nome", .Origin = "Localidade.Nome", .DataType = ftString, .DisplayLabel = "Localidade",
         .Flags = ffReadOnly},
        {.FieldName = "UF_Sigla", .Origin = "UF.Sigla", .DataType = ftString, .DisplayLabel = "UF", .Flags = ffReadOnly},
        {.FieldName = "Pais_Nome", .Origin = "Pais.Nome", .DataType = ftString, .DisplayLabel = "País",
         .Flags = ffReadOnly},
        {.FieldName = "Bairro_Nome", .Origin = "PessoaEndereco.Bairro", .DataType = ftString, .Size = 100,
         .DisplayLabel = "Bairro", .Flags = kAuditado},
        {.FieldName = "Logradouro_Nome", .Origin = "PessoaEndereco.Logradouro", .DataType = ftString, .Size = 100,
         .DisplayLabel = "Logradouro", .Flags = kAuditado},
        {.FieldName = "Numero", .Origin = "PessoaEndereco.Numero", .DataType = ftString, .Size = 10,
         .DisplayLabel = "Nº", .Flags = kAuditado},
        {.FieldName = "CEP", .Origin = "PessoaEndereco.CEP", .DataType = ftString, .Size = 8, .DisplayLabel = "CEP",
         .Flags = kAuditado},
        {.FieldName = "Tipo", .Origin = "PessoaEndereco.Tipo", .DataType = ftString, .DefaultValue = QString::fromLatin1(tipo),
         .Flags = kEditado | ffHide},
    });
    // clang-format on
}

} // namespace validarPagamento

// Builds the window and its datasets, but describes and opens no database query: that waits for
// Preparar, once the ids are known. The document and address edits start on the natural person's
// sources, and ConfigurarTipoPessoa moves them when the holder is of another type.
TFValidarPagamentoTelevenda::TFValidarPagamentoTelevenda(QWidget* AOwner) : TFBaseDlg(AOwner)
{
    using K = TKyJvWizardButtonKind;
    setObjectName(QStringLiteral("FValidarPagamentoTelevenda"));
    setWindowTitle(QStringLiteral("Validação de pagamento - Televenda"));
    resize(640, 620);
    // One button; the window's close box cancels. "&Concluir" closes the dialog only when the
    // validation is over.
    Assistente->button(K::Finish)->setText(QStringLiteral("&Concluir"));
    Assistente->button(K::Finish)->setModalResult(0);
    // With the button's own result at 0, a click merely runs this handler. The dialog ends with
    // mrOk where Concluir or AssistenteFinishButtonClick sets it.
    Assistente->onFinishButtonClick = [this] { AssistenteFinishButtonClick(); };
    pagMestre->setVisibleButtons({K::Finish});
    pagMestre->setEnabledButtons({K::Finish});

    // Holds what is typed about the card in memory, apart from the holder's datasets, so posting
    // the holder's rows does not involve it.
    cdsCartao = new TKyClientDataSet(this);
    cdsCartao->setObjectName(QStringLiteral("cdsCartao"));
    // The sizes limit what can be typed: 16 characters for the number, 4 for the security code and
    // 6 for an expiry such as "122025". ClienteTitular is 1 when the holder is the client and 0
    // when he is not.
    cdsCartao->Criar({{.Nome = "Autorizadora", .Tipo = ftString, .Tamanho = 20, .Rotulo = "Autorizadora"},
                      {.Nome = "NumCartao", .Tipo = ftString, .Tamanho = 16, .Rotulo = "Nº cartão"},
                      {.Nome = "CVV", .Tipo = ftString, .Tamanho = 4, .Rotulo = "Cód. Segurança"},
                      {.Nome = "DataVencimento", .Tipo = ftString, .Tamanho = 6, .Rotulo = "Validade (Mês+Ano)"},
                      {.Nome = "ClienteTitular", .Tipo = ftInteger}});
    dtsCartao = new TKyDataSource(cdsCartao, this);
    dtsCartao->setObjectName(QStringLiteral("dtsCartao"));

    // Creates a dataset and its source, which it hands back through the reference. A detail
    // dataset is tied to the holder by Pessoa_Id = Pessoa.Id, so its rows follow whichever person
    // dsMestre shows.
    auto criar = [this](const char* nome, TKyDataSource*& fonte, bool detalhe) {
        auto* ds = new TKyZDataSet(this);
        ds->setObjectName(QLatin1String("ds") + QLatin1String(nome));
        ds->setConnection(&DM->Connection);
        if (detalhe) {
            ds->setMasterSource(dtsMestre);
            ds->setMasterFields(QStringLiteral("Id"));
            ds->setDetailFields(QStringLiteral("Pessoa_Id"));
        }
        fonte = new TKyDataSource(ds, this);
        fonte->setObjectName(QLatin1String("dts") + QLatin1String(nome));
        return ds;
    };
    // Must come first: the four detail datasets take dtsMestre as their master source while they
    // are being created.
    dsMestre = criar("Mestre", dtsMestre, false);
    dsFisica = criar("Fisica", dtsFisica, true);
    dsJuridica = criar("Juridica", dtsJuridica, true);
    dsEndRes = criar("EndRes", dtsEndRes, true);
    dsEndCom = criar("EndCom", dtsEndCom, true);

    // clang-format off
    MontarPagina(this, {.Name = "pagMestre", .Title = "Informações de pagamento",
        .Subtitle = "Informe os dados para o sistema validar o pagamento", .Rows = {
        {.Kind = ckGroup, .Name = "grpCartao", .Caption = "  Dados do cartão  ", .Rows = {
            {.Kind = ckComboBox, .Name = "edtAutorizadora", .Field = "Autorizadora", .Caption = "Autorizadora",
             .Width = 18, .Items = {"Visa", "Mastercard", "American Express", "Hipercard", "Aura", "Diners", "Elo"},
             .Style = csDropDownList, .Source = dtsCartao, .Into = &edtAutorizadora},
            {.Kind = ckEdit, .Name = "edtNumCartao", .Field = "NumCartao", .Caption = "Nº cartão",
             .Hint = "Informe o número do cartão", .Width = 19, .Beside = true, .Source = dtsCartao,
             .OnExit = EventoDe(this, &TFValidarPagamentoTelevenda::edtNumCartaoExit), .Into = &edtNumCartao},
            {.Kind = ckEdit, .Name = "edtCVV", .Field = "CVV", .Caption = "Cód. Segurança", .Width = 8, .Beside = true,
             .Source = dtsCartao, .OnExit = EventoDe(this, &TFValidarPagamentoTelevenda::edtCVVValidate), .Into = &edtCVV},
            {.Kind = ckEdit, .Name = "edtDataVencimento", .Field = "DataVencimento", .Caption = "Validade (Mês+Ano)",
             .Width = 10, .Beside = true, .Source = dtsCartao,
             .OnExit = EventoDe(this, &TFValidarPagamentoTelevenda::edtDataVencimentoExit), .Into = &edtDataVencimento},
        }},
        {.Kind = ckGroup, .Name = "grpTitular", .Caption = "  Titular do cartão   ", .Rows = {
            {.Kind = ckCheckBox, .Name = "chkClienteTitular", .Field = "ClienteTitular",
             .Caption = "O cliente é o titular do cartão", .Source = dtsCartao,
             .OnChange = EventoDe(this, &TFValidarPagamentoTelevenda::chkClienteTitularClick), .Into = &chkClienteTitular},
            {.Kind = ckEdit, .Name = "edtNomeTitular", .Field = "NomeTitular", .Caption = "Nome completo",
             .CharCase = ecUpperCase, .Source = dtsMestre, .Into = &edtNomeTitular},
            {.Kind = ckEdit, .Name = "edtDoc", .Field = "CPF_CNPJ", .Caption = "CPF / CNPJ", .Width = 20,
             .CharCase = ecUpperCase, .Source = dtsFisica, .OnExit = EventoDe(this, &TFValidarPagamentoTelevenda::edtDocExit), .Into = &edtDoc},
            {.Kind = ckDatePicker, .Name = "edtDataNascimento", .Field = "DataNascimento", .Caption = "Nascimento",
             .Width = 12, .Beside = true, .Source = dtsFisica, .Into = &edtDataNascimento},
            {.Kind = ckEdit, .Name = "edtCelular", .Field = "Celular", .Caption = "Celular", .Width = 16,
             .Beside = true, .Source = dtsMestre, .OnExit = EventoDe(this, &TFValidarPagamentoTelevenda::edtCelularExit), .Into = &edtCelular},
            {.Kind = ckEdit, .Name = "edtTelefone", .Field = "Telefone", .Caption = "Telefone", .Width = 16,
             .Beside = true, .Source = dtsMestre, .OnExit = EventoDe(this, &TFValidarPagamentoTelevenda::edtTelefoneExit), .Into = &edtTelefone},
            {.Kind = ckComboEdit, .Name = "edtLocalidade_Id", .Field = "Localidade_Id", .Caption = "Localidade",
             .Width = 8, .OnButtonClick = EventoDe(this, &TFValidarPagamentoTelevenda::edtLocalidade_IdButtonClick),
             .Source = dtsEndRes, .Into = &edtLocalidade_Id},
            {.Kind = ckEdit, .Name = "edtLocalidade_Nome", .Field = "Localidade_Nome", .Beside = true, .ReadOnly = true,
             .TabStop = false, .Source = dtsEndRes, .Into = &edtLocalidade_Nome},
            {.Kind = ckEdit, .Name = "edtUf_Sigla", .Field = "UF_Sigla", .Caption = "UF", .Width = 4, .Beside = true,
             .ReadOnly = true, .TabStop = false, .Source = dtsEndRes, .Into = &edtUf_Sigla},
            {.Kind = ckEdit, .Name = "edtPais_Nome", .Field = "Pais_Nome", .Caption = "País", .Width = 14,
             .Beside = true, .ReadOnly = true, .TabStop = false, .Source = dtsEndRes, .Into = &edtPais_Nome},
            {.Kind = ckEdit, .Name = "edtLogradouro_Nome", .Field = "Logradouro_Nome", .Caption = "Logradouro",
             .CharCase = ecUpperCase, .Source = dtsEndRes, .Into = &edtLogradouro_Nome},
            {.Kind = ckEdit, .Name = "edtBairro_Nome", .Field = "Bairro_Nome", .Caption = "Bairro",
             .CharCase = ecUpperCase, .Source = dtsEndRes, .Into = &edtBairro_Nome},
            {.Kind = ckEdit, .Name = "edtCEP", .Field = "CEP", .Caption = "CEP", .Width = 10, .Beside = true,
             .CharCase = ecUpperCase, .Source = dtsEndRes, .Into = &edtCEP},
            {.Kind = ckEdit, .Name = "edtNumero", .Field = "Numero", .Caption = "Nº", .Width = 10, .Beside = true,
             .CharCase = ecUpperCase, .Source = dtsEndRes, .Into = &edtNumero},
            {.Kind = ckButton, .Name = "btnEscolherOutroEnd", .Caption = "Endereços deste cliente",
             .OnChange = EventoDe(this, &TFValidarPagamentoTelevenda::btnEscolherOutroEndClick), .Into = &btnEscolherOutroEnd},
            {.Kind = ckButton, .Name = "btnInserirNovoEndereco", .Caption = "Novo endereço", .Beside = true,
             .OnChange = EventoDe(this, &TFValidarPagamentoTelevenda::btnInserirNovoEnderecoClick), .Into = &btnInserirNovoEndereco},
        }},
    }});
    // clang-format on
    setActiveControl(edtNumCartao);
}

TFValidarPagamentoTelevenda::~TFValidarPagamentoTelevenda()
{
    // LimparCartao normally ran in FormClose; this covers a dialog freed without being closed. An
    // exception that left a destructor would end the program, so none may pass.
    try {
        LimparCartao();
    } catch (...) {
        // A dialog being freed has no one left to tell.
    }
}

// Alp_Id and Cliente_Id must be set before this call: the validation object is created with the
// first and the initial holder is loaded by the second.
void TFValidarPagamentoTelevenda::Preparar()
{
    using namespace validarPagamento;
    TFBaseDlg::Preparar();
    FValidacao = std::make_unique<TValidacaoPagamento>(DM->Connection, Alp_Id);
    // clang-format off
    dsMestre->setIdField(QStringLiteral("Id"));
    // The starting filter matches no person, since the key is not null. CarregarTitular replaces
    // it with the id of the actual holder.
    dsMestre->Metadata().Describe({.TableName = "Pessoa",
        .Joins = "LEFT JOIN PessoaFisica ON PessoaFisica.Pessoa_Id = Pessoa.Id"
                 " LEFT JOIN PessoaJuridica ON PessoaJuridica.Pessoa_Id = Pessoa.Id",
        .Filter = "Pessoa.Id IS NULL"}, {
        {.FieldName = "Id", .Origin = "Pessoa.Id", .DataType = ftInteger, .Flags = ffKey | ffReadOnly | ffHide},
        {.FieldName = "Tipo", .Origin = "Pessoa.Tipo", .DataType = ftString, .Flags = ffReadOnly | ffHide},
        {.FieldName = "NomeTitular", .Origin = "Pessoa.Nome", .DataType = ftString, .Size = 150,
         .DisplayLabel = "Nome completo", .Flags = kEditado},
        // The masks keep the digits alone.
        {.FieldName = "Telefone", .Origin = "Pessoa.Telefone1", .DataType = ftString, .Size = 20,
         .DisplayLabel = "Telefone", .Flags = kEditado, .EditMask = "!\\(99\\)9999-9999;0;_"},
        {.FieldName = "Celular", .Origin = "Pessoa.Telefone3", .DataType = ftString, .Size = 20,
         .DisplayLabel = "Celular", .Flags = kEditado, .EditMask = "!\\(99\\)99999-9999;0;_"},
    });
    // The row has its own Id, and Pessoa_Id links it to the person. The document column takes 14
    // characters, the width of a CPF in its mask, "000.000.000-00".
    dsFisica->setIdField(QStringLiteral("Id"));
    dsFisica->Metadata().Describe({.TableName = "PessoaFisica"}, {
        {.FieldName = "Id", .Origin = "PessoaFisica.Id", .DataType = ftInteger, .Flags = ffKey | ffReadOnly | ffHide},
        {.FieldName = "Pessoa_Id", .Origin = "PessoaFisica.Pessoa_Id", .DataType = ftInteger, .Flags = kEditado | ffHide},
        {.FieldName = "DataNascimento", .Origin = "PessoaFisica.DataNascimento", .DataType = ftDate,
         .DisplayLabel = "Nascimento", .Flags = kAuditado},
        {.FieldName = "CPF_CNPJ", .Origin = "PessoaFisica.CPF", .DataType = ftString, .Size = 14, .DisplayLabel = "CPF",
         .Flags = kAuditado | ffRequired},
    });
    // The document has the same field name, CPF_CNPJ, as in dsFisica although the column differs,
    // so the edit and the checks can switch datasets without switching names. Its 18 characters
    // fit a masked CNPJ, "00.000.000/0000-00".
    dsJuridica->setIdField(QStringLiteral("Id"));
    dsJuridica->Metadata().Describe({.TableName = "PessoaJuridica",
        .Joins = "LEFT OUTER JOIN RamoAtividade ON RamoAtividade.Id = PessoaJuridica.RamoAtividade_Id"}, {
        {.FieldName = "Id", .Origin = "PessoaJuridica.Id", .DataType = ftInteger, .Flags = ffKey | ffReadOnly | ffHide},
        {.FieldName = "Pessoa_Id", .Origin = "PessoaJuridica.Pessoa_Id", .DataType = ftInteger,
         .Flags = kEditado | ffHide},
        {.FieldName = "CPF_CNPJ", .Origin = "PessoaJuridica.CNPJ", .DataType = ftString, .Size = 18,
         .DisplayLabel = "CNPJ", .Flags = kAuditado | ffRequired},
    });
    // clang-format on
    DescreverEndereco(*dsEndRes, "Residencial", "LEFT JOIN");
    DescreverEndereco(*dsEndCom, "Comercial", "JOIN");
    // Set before the first holder is loaded, otherwise his stored telephones would go unchecked.
    dsMestre->AfterOpen = [this](::DataSet&) { dsMestreAfterOpen(); };

    // Adds the one row the card edits write to. It has to exist before CarregarTitular, which ends
    // by writing ClienteTitular into it.
    cdsCartao->Append();
    cdsCartao->FieldByName("ClienteTitular").setAsInteger(1);
    CarregarTitular(QStringLiteral("Pessoa.Id=") + QString::number(Cliente_Id));
}

TKyZDataSet* TFValidarPagamentoTelevenda::DataSet() const
{
    // While dsMestre is closed Texto gives an empty type, so the answer is then dsEndCom.
    return validarPagamento::Fisica(Texto(dsMestre, "Tipo")) ? dsEndRes : dsEndCom;
}

// Makes the edits and the open datasets agree with the holder's type. It must run after each
// change of the person in dsMestre, because DataSet(), the checks and the saving assume that the
// pair of the current type is the open one.
void TFValidarPagamentoTelevenda::ConfigurarTipoPessoa()
{
    const bool fisica = validarPagamento::Fisica(Texto(dsMestre, "Tipo"));
    edtDoc->setDataSource(fisica ? dtsFisica : dtsJuridica);
    TKyDataSource* endereco = fisica ? dtsEndRes : dtsEndCom;
    // The list needs one element type, so edtLocalidade_Id, which is of another class, is cast to
    // the common base.
    for (TKyDBEdit* e : {static_cast<TKyDBEdit*>(edtLocalidade_Id), edtLocalidade_Nome, edtUf_Sigla, edtPais_Nome,
                         edtLogradouro_Nome, edtBairro_Nome, edtCEP, edtNumero})
        e->setDataSource(endereco);
    (fisica ? dsJuridica : dsFisica)->Close();
    (fisica ? dsEndCom : dsEndRes)->Close();
    // By now the edits are bound to this pair and the other pair is closed. Closed datasets read
    // as empty through Texto and are skipped when Concluir posts. A dataset that is already open
    // is left as it is.
    for (TKyZDataSet* ds : {fisica ? dsFisica : dsJuridica, fisica ? dsEndRes : dsEndCom})
        if (!ds->Active())
            ds->Open();
}

void TFValidarPagamentoTelevenda::CarregarTitular(const QString& Filtro)
{
    // The former holder's unsaved edits go with him.
    CancelarTudo({dsEndRes, dsEndCom, dsFisica, dsJuridica, dsMestre});
    // The type is known only once the person has been read, so ConfigurarTipoPessoa has to follow
    // this, and the box is set last, from the id that was really loaded.
    Filtrar(dsMestre, Filtro);
    ConfigurarTipoPessoa();
    MarcarClienteTitular();
}

void TFValidarPagamentoTelevenda::dsMestreAfterOpen()
{
    // Invalid numbers stored are cleared now, and leave the registry once the holder is saved.
    ValidarTelefone(false);
    // False keeps the opening free of messages. Clearing a number puts dsMestre into edit state,
    // so the change is posted with the rest on "&Concluir" and counts there as an altered field.
    ValidarCelular(false);
}

void TFValidarPagamentoTelevenda::MarcarClienteTitular()
{
    // A closed or empty dsMestre counts as another holder, so the box is then unticked.
    const bool cliente = dsMestre->Active() && !dsMestre->IsEmpty()
                         && dsMestre->FieldByName(QStringLiteral("Id")).AsInteger() == Cliente_Id;
    cdsCartao->EnsureEditing();
    cdsCartao->FieldByName("ClienteTitular").setAsInteger(cliente ? 1 : 0);
}

QString TFValidarPagamentoTelevenda::Texto(const TKyZDataSet* DataSet, const char* Campo) const
{
    // A missing or closed dataset reads as an empty text, so callers may ask for a field of the
    // pair that is not open.
    if (!DataSet || !DataSet->Active())
        return QString();
    return DataSet->FieldByName(QLatin1String(Campo)).AsString();
}

// ---- Checks

void TFValidarPagamentoTelevenda::ValidarCampo(const QString& Valor, const QString& Campo)
{
    // The two names are keys of this method and not dataset fields: the card's field is called
    // NumCartao. Any other name passes without a check.
    if (Campo == QLatin1String("NumeroCartao"))
        ValidarCartao(Valor);
    else if (Campo == QLatin1String("DataVencimento") && !ValidadeCartaoValida(Valor))
        RaiseControlError(edtDataVencimento, validacaoCartao::SValidadeInvalida);
}

void TFValidarPagamentoTelevenda::ValidarCartao(const QString& Numero)
{
    if (!DigitoCartaoValido(Numero))
        RaiseControlError(edtNumCartao, validacaoCartao::SCartaoInvalido);
    // Only a first digit of 3, 4 or 5 names a brand, and it then replaces the one chosen in the
    // list. For a number that begins with 6 the chosen brand stays.
    const QString autorizadora = AutorizadoraDoNumero(Numero);
    if (!autorizadora.isEmpty()) {
        cdsCartao->EnsureEditing();
        cdsCartao->FieldByName("Autorizadora").setAsString(autorizadora);
    }
}

// False means that no usable number is there, whether the field was blank or held an invalid one.
// Only the invalid one is cleared, and only it can raise a message. The test itself is a query, so
// it needs the connection.
bool TFValidarPagamentoTelevenda::ValidarCelular(bool Avisar)
{
    const QString digitos = OnlyDigits(Texto(dsMestre, "Celular"));
    if (digitos.isEmpty())
        return false;
    if (CelularValido(DM->Connection, digitos))
        return true;
    dsMestre->EnsureEditing();
    // Cleared before the message is raised, because the raise leaves the method and the invalid
    // number must be gone either way.
    dsMestre->FieldByName(QStringLiteral("Celular")).Clear();
    if (Avisar)
        RaiseControlError(edtCelular, validacaoCartao::SCelularInvalido);
    return false;
}

// Works like ValidarCelular but without a query. "(11)3456-7890" is reduced to "1134567890", which
// has the 10 digits required.
bool TFValidarPagamentoTelevenda::ValidarTelefone(bool Avisar)
{
    const QString digitos = OnlyDigits(Texto(dsMestre, "Telefone"));
    if (digitos.isEmpty())
        return false;
    if (TelefoneValido(digitos))
        return true;
    dsMestre->EnsureEditing();
    dsMestre->FieldByName(QStringLiteral("Telefone")).Clear();
    if (Avisar)
        RaiseControlError(edtTelefone, validacaoCartao::STelefoneInvalido);
    return false;
}

// The column is chosen by the holder's type, so the same edit is checked as a CPF or as either
// document. Focar says whether the error is tied to the edit, as on leaving it, or raised alone,
// as from ValidarDados.
void TFValidarPagamentoTelevenda::ValidarDocumento(bool Focar)
{
    const bool fisica = validarPagamento::Fisica(Texto(dsMestre, "Tipo"));
    TKyZDataSet* ds = fisica ? dsFisica : dsJuridica;
    const QString texto = Texto(ds, "CPF_CNPJ");
    const QString digitos = OnlyDigits(texto);
    // A natural person's row holds a CPF (its column is a CPF's width): a CNPJ typed for him is
    // refused here rather than by the server when the holder is saved.
    if (!ValidCPFCNPJ(digitos) || (fisica && digitos.size() != 11)) {
        // The message shows the digits alone, without the mask's dots and strokes.
        const QString msg = Format(validacaoCartao::SDocumentoInvalido, {digitos});
        if (Focar)
            RaiseControlError(edtDoc, msg);
        RaiseError(msg);
    }
    // Only a text of digits alone is rewritten in its mask.
    if (texto == digitos && FormatCPFCNPJ(digitos) != texto) {
        // Reached only when the mask changes the text. A document already in its mask leaves the
        // row out of edit state, so merely passing through the edit alters nothing.
        ds->EnsureEditing();
        ds->FieldByName(QStringLiteral("CPF_CNPJ")).setAsString(FormatCPFCNPJ(digitos));
    }
}

// Checks everything that is to be saved or sent and stops at the first error, which is raised as
// an exception. Besides checking, it can change data: it may mask the document, set the brand and
// clear invalid telephones. It also leaves FTelefone for Titular(), so it has to run before that.
void TFValidarPagamentoTelevenda::ValidarDados()
{
    ValidarDocumento(false);
    // Raises, so the code after a call to it is not reached.
    const auto emBranco = [](QWidget* controle, const QString& rotulo) {
        RaiseControlErrorFmt(controle, SCampoEmBranco, {rotulo});
    };
    if (Texto(dsMestre, "NomeTitular").trimmed().isEmpty())
        emBranco(edtNomeTitular, edtNomeTitular->LabelCaption());
    // One of the two numbers is enough; the message goes to the mobile number's edit.
    if (OnlyDigits(Texto(dsMestre, "Celular")).isEmpty() && OnlyDigits(Texto(dsMestre, "Telefone")).isEmpty())
        emBranco(edtCelular, SCelularOuTelefone);
    const TKyZDataSet* endereco = DataSet();
    // The order of the rows is the order in which blank fields are reported. Edits with a caption
    // lend it to the message; edtLocalidade_Nome was built without one, so its text is given here.
    const struct {
        QWidget* controle;
        const TKyZDataSet* ds;
        const char* campo;
        QString rotulo;
    } exigidos[] = {
        {edtLocalidade_Id, endereco, "Localidade_Id", edtLocalidade_Id->LabelCaption()},
        {edtLocalidade_Nome, endereco, "Localidade_Nome", validarPagamento::SLocalidade},
        {edtLogradouro_Nome, endereco, "Logradouro_Nome", edtLogradouro_Nome->LabelCaption()},
        {edtCEP, endereco, "CEP", edtCEP->LabelCaption()},
        {edtBairro_Nome, endereco, "Bairro_Nome", edtBairro_Nome->LabelCaption()},
        {edtNumero, endereco, "Numero", edtNumero->LabelCaption()},
    };
    for (const auto& e : exigidos)
        if (Texto(e.ds, e.campo).trimmed().isEmpty())
            emBranco(e.controle, e.rotulo);
    // This copy is taken before ValidarCartao can change the brand. It serves these checks alone,
    // and Concluir takes a fresh one afterwards.
    const TCartaoAnalise cartao = Cartao();
    // The pairs hold references into cartao, which lives until the end of the method.
    for (const auto& [controle, valor] : {std::pair<TKyDBEdit*, const QString&>{edtNumCartao, cartao.Numero},
                                          {edtDataVencimento, cartao.DataExpiracao},
                                          {edtCVV, cartao.CodigoSeguranca}})
        if (valor.trimmed().isEmpty())
            emBranco(controle, controle->LabelCaption());
    if (cartao.CodigoSeguranca.size() < 3)
        RaiseControlErrorFmt(edtCVV, validacaoCartao::SMinimoDigitos, {edtCVV->LabelCaption()});
    // Refused on leaving the edit, but a refused text stays in it: it must not be sent.
    ValidarCampo(cartao.DataExpiracao, QStringLiteral("DataVencimento"));
    ValidarCartao(cartao.Numero);
    // Both calls are made whatever the first one answers, so that each invalid number is cleared
    // before the holder is saved.
    const bool telefone = ValidarTelefone(false);
    const bool celular = ValidarCelular(false);
    // A valid mobile number is preferred; otherwise the land line is taken. With mobile
    // "11987654321" and land line "1134567890" both valid, the analysis gets "11987654321".
    FTelefone = OnlyDigits(Texto(dsMestre, celular ? "Celular" : "Telefone"));
    // Both numbers were invalid and are gone: nothing would reach the analysis.
    if (!telefone && !celular)
        emBranco(edtCelular, SCelularOuTelefone);
}

// ---- Field handlers

void TFValidarPagamentoTelevenda::edtNumCartaoExit()
{
    const QString numero = cdsCartao->FieldByName("NumCartao").AsString();
    // A blank edit may be left without a message, so the user can move about freely. ValidarDados
    // refuses it on "&Concluir".
    if (!numero.isEmpty())
        ValidarCampo(numero, QStringLiteral("NumeroCartao"));
}

void TFValidarPagamentoTelevenda::edtDataVencimentoExit()
{
    const QString validade = cdsCartao->FieldByName("DataVencimento").AsString();
    if (!validade.isEmpty())
        ValidarCampo(validade, QStringLiteral("DataVencimento"));
}

void TFValidarPagamentoTelevenda::edtCVVValidate()
{
    const QString cvv = cdsCartao->FieldByName("CVV").AsString();
    // One or two characters are refused here; the field's size of 4 sets the upper limit.
    if (!cvv.isEmpty() && cvv.size() < 3)
        RaiseControlErrorFmt(edtCVV, validacaoCartao::SMinimoDigitos, {edtCVV->LabelCaption()});
}

void TFValidarPagamentoTelevenda::edtDocExit()
{
    ValidarDocumento(true);
}

void TFValidarPagamentoTelevenda::edtCelularExit()
{
    // True makes an invalid number both disappear and raise its message on leaving the edit.
    ValidarCelular(true);
}

void TFValidarPagamentoTelevenda::edtTelefoneExit()
{
    ValidarTelefone(true);
}

void TFValidarPagamentoTelevenda::chkClienteTitularClick()
{
    // Whatever happens, the box tells whether the holder is the client.
    const auto marcar = qScopeGuard([this] { MarcarClienteTitular(); });
    if (chkClienteTitular->isChecked()) {
        // While the holder's row is being edited nothing is loaded again, so what was typed stays,
        // and the guard sets the box by the holder still shown.
        if (!dsMestre->IsEditing())
            CarregarTitular(QStringLiteral("Pessoa.Id=") + QString::number(Cliente_Id));
        return;
    }
    if (!ConfirmMsg(SOutroTitular))
        return;
    TPessoa pessoa;
    if (!GetBusca().PessoaTelevenda(pessoa, true))
        return;
    // Runs before the new holder is loaded, so if it raises, the former one remains in the dialog.
    TVerificacaoAlp::VerificarNegativacao(pessoa.Id, pessoa.Nome);
    CarregarTitular(QStringLiteral("Pessoa.Id = ") + QString::number(pessoa.Id));
}

void TFValidarPagamentoTelevenda::edtLocalidade_IdButtonClick()
{
    TLocalidade localidade;
    if (!GetBusca().Localidade(localidade))
        return;
    TKyZDataSet* ds = DataSet();
    // The row must be in edit state, both to take the values and to be among the rows Concluir
    // posts. The four fields are set together, as LocalidadeSetText does, here from the record the
    // search returned and so without another query.
    ds->EnsureEditing();
    ds->ForceValue(QStringLiteral("Localidade_Id"), Variant(localidade.Id));
    ds->ForceValue(QStringLiteral("Localidade_Nome"), Variant(localidade.Nome));
    ds->ForceValue(QStringLiteral("UF_Sigla"), Variant(localidade.UF_Sigla));
    ds->ForceValue(QStringLiteral("Pais_Nome"), Variant(localidade.Pais_Nome));
}

void TFValidarPagamentoTelevenda::btnEscolherOutroEndClick()
{
    // Unsaved address edits are dropped before the list is shown. They are gone even when the
    // choice is then cancelled, in which case EAbort leaves this method and the address filter
    // stays as it was.
    CancelarTudo({dsEndRes, dsEndCom});
    const int id = EscolherEnderecoOpcional(dsMestre->FieldByName(QStringLiteral("Id")).AsInteger(),
                                            Texto(dsMestre, "NomeTitular"));
    // The type's own filter stays: an address of the other type shows none.
    Filtrar(DataSet(), QStringLiteral("PessoaEndereco.Id = ") + QString::number(id));
}

void TFValidarPagamentoTelevenda::btnInserirNovoEnderecoClick()
{
    const QString tipo = Texto(dsMestre, "Tipo");
    // Unlike DataSet(), which falls back to the commercial address, an unknown type gives no
    // dataset here, and the button then does nothing.
    TKyZDataSet* ds = tipo == QLatin1String("Fisica")     ? dsEndRes
                      : tipo == QLatin1String("Juridica") ? dsEndCom
                                                          : nullptr;
    if (!ds)
        return;
    // Drops a half-made change first, so that pressing the button twice does not post the first
    // new row. The new one reaches the database when Concluir posts it.
    if (ds->IsEditing())
        ds->Cancel();
    ds->Append();
}

// ---- "&Concluir"

TCartaoAnalise TFValidarPagamentoTelevenda::Cartao() const
{
    // The fields are taken as they stand in the buffer, the expiry still as MMYYYY. After
    // LimparCartao they would all be empty.
    TCartaoAnalise c;
    c.Autorizadora = cdsCartao->FieldByName("Autorizadora").AsString();
    c.Numero = cdsCartao->FieldByName("NumCartao").AsString();
    c.CodigoSeguranca = cdsCartao->FieldByName("CVV").AsString();
    c.DataExpiracao = cdsCartao->FieldByName("DataVencimento").AsString();
    return c;
}

// Needs FTelefone from ValidarDados, and Concluir calls it after the save so that it reads the
// refreshed rows. The document goes in as the field holds it, mask included.
TTitularAnalise TFValidarPagamentoTelevenda::Titular() const
{
    const QString tipo = Texto(dsMestre, "Tipo");
    const bool fisica = validarPagamento::Fisica(tipo);
    const TKyZDataSet* endereco = DataSet();
    // Stays empty for a legal person and for a natural person without a birth date.
    QString nascimento;
    // A legal person has none.
    if (fisica && dsFisica->Active() && !dsFisica->FieldByName(QStringLiteral("DataNascimento")).IsNull())
        nascimento = FormatDateTime(QStringLiteral("dd/mm/yyyy"),
                                    dsFisica->FieldByName(QStringLiteral("DataNascimento")).AsDateTime());
    return {.TipoPessoa = tipo,
            .Nome = Texto(dsMestre, "NomeTitular"),
            .DataNascimento = nascimento,
            .Documento = Texto(fisica ? dsFisica : dsJuridica, "CPF_CNPJ"),
            .Telefone = FTelefone,
            .CEP = Texto(endereco, "CEP"),
            .UF = Texto(endereco, "UF_Sigla"),
            .Bairro = Texto(endereco, "Bairro_Nome"),
            .Cidade = Texto(endereco, "Localidade_Nome"),
            .Logradouro = Texto(endereco, "Logradouro_Nome"),
            .Numero = Texto(endereco, "Numero"),
            .Pais = Texto(endereco, "Pais_Nome")};
}

void TFValidarPagamentoTelevenda::AssistenteFinishButtonClick()
{
    // Closing here keeps the user from starting a second payment with the same dialog after a late
    // failure. The exception is still passed on.
    try {
        Concluir();
    } catch (...) {
        // Once the card-terminal program ran the dialog's work is over, whatever followed.
        if (TEFExecutado())
            setModalResult(mrOk);
        throw;
    }
}

void TFValidarPagamentoTelevenda::Concluir()
{
    // Enter presses "&Concluir" without leaving the edit: the text typed there counts too.
    for (QWidget* w = focusWidget(); w && w != this; w = w->parentWidget())
        if (auto* e = qobject_cast<TKyDBEdit*>(w)) {
            // Moves the text from the edit into its field without the exit event, so ValidarDados
            // sees it. The walk starts at the focused widget because the focus may be on a child
            // inside the edit, and it stops at the first edit found.
            e->DataLink()->UpdateRecord();
            break;
        }
    ValidarDados();
    // The person comes before the rows that refer to him, and the posting below follows this
    // order.
    TKyZDataSet* const dados[] = {dsMestre, dsFisica, dsJuridica, dsEndRes, dsEndCom};
    // Gathered before posting, because a posted dataset is no longer in edit state and its changes
    // could not be told afterwards. Rows that are in edit state but unchanged are posted below
    // without being listed here.
    std::vector<TKyZDataSet*> alterados;
    for (TKyZDataSet* ds : dados)
        if (ds->Active() && ds->IsEditing() && validarPagamento::AlgumCampoAlterado(*ds))
            alterados.push_back(ds);
    {
        // The holder and his rows are saved together or not at all.
        SqlTransaction tx(DM->Connection);
        try {
            for (TKyZDataSet* ds : dados)
                if (ds->Active() && ds->IsEditing())
                    ds->Post();
            tx.commit();
        } catch (...) {
            // Comes before the reading again, so that what was posted and undone is not read back
            // as if it were stored.
            tx.rollback();
            // What was posted before the failure is not stored: the holder is shown as stored.
            const auto recarregar = [this] {
                CancelarTudo({dsEndRes, dsEndCom, dsFisica, dsJuridica, dsMestre});
                dsMestre->ReOpen();
                // The person read again may show another type than the one on screen, and the
                // detail datasets have to match it.
                ConfigurarTipoPessoa();
            };
            try {
                recarregar();
            } catch (...) {
                // The reading again must not hide why the save failed.
            }
            // The inner handler has finished by now, so this passes on the exception of the save
            // and not one from the reading.
            throw;
        }
    }
    // Done after the commit and only for the rows that changed, so that the holder sent to the
    // analysis is the one stored.
    for (TKyZDataSet* ds : alterados)
        ds->RefreshRecord();

    // Read again here because ValidarDados may have set the brand from the number.
    const TCartaoAnalise cartao = Cartao();
    const TTitularAnalise titular = Titular();
    // Another holder, or other data of his, is a new analysis as much as an edited field.
    const bool alterado = !alterados.empty() || FUltimoTitular != titular;
    // Remembered before the analysis is called, so a second press with the same data is not taken
    // as altered even if this call fails. Choosing another stored address edits no field, but a
    // different CEP or street makes the comparison above differ.
    FUltimoTitular = titular;
    // Any answer other than Fechar leaves the dialog open with its data, so the user can correct
    // it and press again.
    if (FValidacao->Concluir(cartao, titular, alterado) == TValidacaoPagamento::Fechar)
        setModalResult(mrOk);
}

// ---- Closing

void TFValidarPagamentoTelevenda::LimparCartao()
{
    // The editors' own copies first (emptying the fields would have them drop their texts as they
    // are); emptying also drops the undo history, which holds every text typed.
    for (TKyDBEdit* e : {edtNumCartao, edtCVV, edtDataVencimento})
        if (e)
            e->ApagarTexto();
    // Can run twice, on closing and on destruction; the second time it finds the fields already
    // empty.
    if (cdsCartao && cdsCartao->Active()) {
        cdsCartao->EnsureEditing();
        for (const char* campo : validarPagamento::CamposCartao) {
            Field& f = cdsCartao->FieldByName(QLatin1String(campo));
            // The text is overwritten while the field still gives access to it; after Clear there
            // would be nothing left to reach.
            WipeSharedText(f.AsString());
            f.Clear();
        }
    }
    // Empty until Preparar has run, so a dialog that was never prepared can be destroyed too.
    if (FValidacao)
        FValidacao->Limpar();
}

void TFValidarPagamentoTelevenda::FormClose(TCloseAction& Action)
{
    // From here on the card can no longer be read from the dialog. The caller asks only
    // TEFExecutado() after the window ends.
    LimparCartao();
    TFBaseDlg::FormClose(Action);
}

bool ExecutarValidacaoPagamento(int Alp_Id, int Cliente_Id)
{
    // A client who needs no analysis goes straight to the card-terminal program without a dialog.
    // True is then returned unless ChamarSistemaTEF raises.
    if (!AnaliseAntifraudeNecessaria(DM->Connection, Cliente_Id)) {
        TValidacaoPagamento validacao(DM->Connection, Alp_Id);
        validacao.ChamarSistemaTEF();
        return true;
    }
    std::unique_ptr<TFValidarPagamentoTelevenda> dlg(CreateForm<TFValidarPagamentoTelevenda>());
    // Both ids go in before Preparar, which uses them at once.
    dlg->Alp_Id = Alp_Id;
    dlg->Cliente_Id = Cliente_Id;
    dlg->Preparar();
    dlg->ShowModal();
    // The answer is whether the card-terminal program ran and not how the window was closed: the
    // close box after a run still gives true.
    return dlg->TEFExecutado();
}
