/*
 * Collects a passenger's data in a one-row memory buffer and saves it as a natural person.
 * Preparar creates the buffer and hooks CPFSetText to its CPF field, so a CPF typed by the user or
 * passed in by the caller looks the person up and fills the other fields. The finish button runs
 * ValidarDados, which goes on to Gravar only when the required fields are filled. The Id in the
 * buffer links the steps: the lookup sets it, the save sends it and then stores the returned one,
 * and ExecutarPessoaPassageiroDlg reads it after OK.
 */
#include "uPessoaPassageiroDlg.h"

#include "DataModule.h"
#include "KyDB.h"
#include "KyDBClient.h"
#include "KyDBCtrls.h"
#include "KyMessages.h"
#include "KyQuery.h"
#include "KyStrUtils.h"
#include "KyValidation.h"
#include "PessoaRapida.h"
#include "uLayoutPagina.h"

#include <memory>

TFPessoaPassageiroDlg::TFPessoaPassageiroDlg(QWidget* AOwner) : TFBaseDlg(AOwner)
{
    setObjectName(QStringLiteral("FPessoaPassageiroDlg"));
    setWindowTitle(QStringLiteral("Cadastro de passageiros"));
    cdsPessoa = new TKyClientDataSet(this);
    cdsPessoa->setObjectName(QStringLiteral("cdsPessoa"));
    dtsPessoa = new TKyDataSource(cdsPessoa, this);
    dtsPessoa->setObjectName(QStringLiteral("dtsPessoa"));
    // clang-format off
    MontarPagina(this, {.Name = "pagMestre", .Title = "Cadastro de passageiros",
        .Subtitle = "Cadastro rapido de passageiros.", .Source = dtsPessoa,
        .Rows = {
            {.Kind = ckEdit, .Name = "edtNome", .Field = "Nome", .Caption = "NOME", .CharCase = ecUpperCase, .Into = &edtNome},
            {.Kind = ckEdit, .Name = "edtCPF", .Field = "CPF", .Caption = "CPF", .Width = 16,
             .CharCase = ecUpperCase, .Into = &edtCPF},
            {.Kind = ckEdit, .Name = "edtRG", .Field = "RG", .Caption = "RG", .Width = 16, .Beside = true,
             .CharCase = ecUpperCase},
            {.Kind = ckEdit, .Name = "edtTelefone", .Field = "Telefone", .Caption = "TELEFONE", .Width = 15,
             .Beside = true, .CharCase = ecUpperCase},
            {.Kind = ckEdit, .Name = "edtEmail", .Field = "Email", .Caption = "E-MAIL", .CharCase = ecUpperCase},
        }});
    // clang-format on
    Assistente->onFinishButtonClick = [this] { ValidarDados(); };
}

void TFPessoaPassageiroDlg::FormCreate()
{
    TFBaseDlg::FormCreate();
    Preparar();
}

void TFPessoaPassageiroDlg::Preparar()
{
    for (const auto& [nome, tipo, tamanho] :
         {std::tuple{"Id", ftInteger, 0}, std::tuple{"CPF", ftString, 20}, std::tuple{"RG", ftString, 20},
          std::tuple{"Nome", ftString, 100}, std::tuple{"Telefone", ftString, 15}, std::tuple{"Email", ftString, 50}})
        cdsPessoa->FieldDefs().Add(QString::fromLatin1(nome), tipo, tamanho);
    // The fields exist only once the buffer is open, so the handler is bound here. The assignment
    // must come before CreateDataSet, whose opening triggers it.
    cdsPessoa->AfterOpen = [this](DataSet&) {
        cdsPessoa->FieldByName(QStringLiteral("CPF")).OnSetText = [this](Field& f, const QString& t) {
            CPFSetText(f, t);
        };
    };
    cdsPessoa->CreateDataSet();
}

void TFPessoaPassageiroDlg::CPFSetText(Field& Sender, const QString& Text)
{
    // Cleared before anything else, so that data entered for a new CPF is not saved over the
    // person the previous CPF had found.
    cdsPessoa->FieldByName(QStringLiteral("Id")).Clear();
    // A blank CPF only empties the field and the Id; the name and the other data stay as typed.
    if (Text.trimmed().isEmpty()) {
        Sender.Clear();
        return;
    }
    const QString digitos = OnlyDigits(Text);
    if (!ValidCPF(digitos))
        RaiseErrorFmt(QStringLiteral("Número de CPF inválido: %s"), {digitos});
    // The table is searched by the masked text, eleven digits written as 000.000.000-00, so the
    // same form has to be used for the lookup and for the stored value.
    const QString cpf = FormatCPF(digitos);
    auto q = KyOpenQuery(DM->Connection, QStringLiteral(R"(
        SELECT Pessoa.Id, Pessoa.Nome, PessoaFisica.CPF, PessoaFisica.RG, Pessoa.Telefone1, Pessoa.eMailWeb AS eMail
          FROM Pessoa
          JOIN PessoaFisica ON PessoaFisica.Pessoa_Id = Pessoa.Id
         WHERE PessoaFisica.CPF = :CPF)"),
                         {{"CPF", cpf}});
    // With no match the typed data stays and the Id remains null. With a match the stored values
    // replace whatever was typed, nulls included.
    if (!q->IsEmpty()) {
        cdsPessoa->ForceValue(QStringLiteral("Id"), q->FieldByName(QStringLiteral("Id")).Value());
        cdsPessoa->ForceValue(QStringLiteral("Nome"), q->FieldByName(QStringLiteral("Nome")).Value());
        cdsPessoa->ForceValue(QStringLiteral("Telefone"), q->FieldByName(QStringLiteral("Telefone1")).Value());
        cdsPessoa->ForceValue(QStringLiteral("RG"), q->FieldByName(QStringLiteral("RG")).Value());
        cdsPessoa->ForceValue(QStringLiteral("Email"), q->FieldByName(QStringLiteral("eMail")).Value());
    }
    // Written with setAsString because setText is the route that runs this handler, as
    // ExecutarPessoaPassageiroDlg uses it.
    Sender.setAsString(cpf);
}

void TFPessoaPassageiroDlg::ValidarDados()
{
    // Raises on the first blank field, passing its control along, so Gravar is not reached. Text
    // made only of spaces counts as blank.
    const auto exigir = [this](const char* campo, QWidget* controle, const QString& rotulo) {
        if (cdsPessoa->FieldByName(QLatin1String(campo)).AsString().trimmed().isEmpty())
            RaiseControlErrorFmt(controle, QStringLiteral("O campo '%s' não pode ficar em branco."), {rotulo});
    };
    exigir("CPF", edtCPF, QStringLiteral("CPF"));
    exigir("Nome", edtNome, cdsPessoa->FieldByName(QStringLiteral("Nome")).DisplayLabel());
    Gravar();
}

void TFPessoaPassageiroDlg::Gravar()
{
    // Values are read raw, so an empty telephone or e-mail goes to the save as null and not as
    // empty text.
    const auto valor = [this](const char* campo) { return cdsPessoa->FieldByName(QLatin1String(campo)).Value(); };
    // A null Id becomes 0 here, which is how a passenger not found by CPF reaches the save. The
    // document is reduced to digits and masked again, so it has the form the lookup searches for.
    const TPessoaRapida p{
        .Id = valor("Id").toInt(),
        .Tipo = QStringLiteral("Fisica"),
        .Nome = valor("Nome").toString(),
        .Telefone = valor("Telefone"),
        // Read from the web e-mail, kept in the general e-mail column.
        .Email = valor("Email"),
        .eCliente = 1,
        .Documento = FormatCPF(OnlyDigits(valor("CPF").toString())),
        .RG_IE = valor("RG").toString(),
        .Situacao = QStringLiteral("Normal"),
        .ObsSituacao = QStringLiteral("Cadastro simplificado de passageiro"),
    };
    // The returned id goes back into the buffer, where the caller of the dialog picks it up after
    // OK.
    cdsPessoa->ForceValue(QStringLiteral("Id"), GravarPessoaRapida(DM->Connection, p));
}

bool ExecutarPessoaPassageiroDlg(const QString& CPF, int& Id)
{
    std::unique_ptr<TFPessoaPassageiroDlg> dlg(CreateForm<TFPessoaPassageiroDlg>(nullptr));
    // The CPF goes through setText, so it is checked and the person loaded before the dialog
    // shows. An invalid one raises out of this function, and the unique_ptr frees the dialog.
    if (!CPF.isEmpty()) {
        dlg->cdsPessoa->Insert();
        dlg->cdsPessoa->FieldByName(QStringLiteral("CPF")).setText(CPF);
    }
    // On any other close the caller's Id is left untouched.
    if (dlg->ShowModal() != mrOk)
        return false;
    Id = dlg->cdsPessoa->FieldByName(QStringLiteral("Id")).AsInteger();
    return true;
}
