/*
 * Fills and checks the people and the printed form of a voucher being edited, writing straight
 * into the fields of the dataset it is handed. A typed document is cut to its digits, validated,
 * looked up in the person tables and turned into id, name and phone; a person picked in the search
 * enters through the same writing routines. The collector lives in one of two sets of fields, and
 * FVinculo, the state the collector's methods share, says which; VincularAoAbrir and VincularNovo
 * set it from the record. The handlers of typed text put the fields back when a refusal is raised.
 */
#include "VerificacaoAlp.h"

#include "DataModule.h"
#include "DataSet.h"
#include "KyDBUtils.h"
#include "KyMessages.h"
#include "KyQuery.h"
#include "KyStrUtils.h"
#include "KyValidation.h"
#include "NegativacaoRegra.h"
#include "VerificacaoImpresso.h"
#include "uBusca.h"
#include "uParametro.h"
#include "uPessoaNovoDlg.h"

#include <utility>
#include <vector>

namespace verificacaoAlp {
namespace {

const QString SVaDocumentoInvalido = QStringLiteral("Número de CPF ou CNPJ inválido: %s");
const QString SVaPerguntaCadastro = QStringLiteral("Pessoa não cadastrada. Deseja efetuar um novo cadastro?");
const QString SVaNegativado =
    QStringLiteral("O cliente %s \r está com pendências com a empresa, verifique no departamento de conferencia.");
const QString SVaIdosoPessoaFisica = QStringLiteral("É necessário que o idoso seja pessoa física.");
const QString SVaIdadeIdoso = QStringLiteral("A idade minima para se cadastrar um idoso é de %s anos");
const QString SVaIdadeIdosa = QStringLiteral("A idade minima para se cadastrar uma idosa é de %s anos");
const QString SVaCampoEmBranco = QStringLiteral("O campo '%s' não pode ficar em branco.");

// Raised by VerificarImpressoAlp; the messages below it belong to ImpressoAlp and VerificarManual.
// Those ending in a number take company, model, series and number in that order, the number as %d.
const QString SVaImpressoJaUtilizado = QStringLiteral("Impresso já utilizado.");
const QString SVaManualNaoCadastrado =
    QStringLiteral("Modelo e série não cadastrada ou indisponível.\rEmpresa: %s, Modelo: %s, Série: %s.");
const QString SVaManualNaoAlp = QStringLiteral(
    "Operação não permitida porque o impresso não é ALP.\rEmpresa: %s, Modelo: %s, Série: %s, Número: %d.");
const QString SVaManualInformatizado = QStringLiteral("Operação não permitida com impresso informatizado.");
const QString SVaManualSemEstoque =
    QStringLiteral("Impresso não cadastrado ou indisponível.\rEmpresa: %s, Modelo: %s, Série: %s, Número: %d.");
const QString SVaManualOutroSeccionamento = QStringLiteral("Impresso disponível para o seccionamento %s.");
const QString SVaManualEmTransito = QStringLiteral(
    "Operação não permitida porque o impresso está em trânsito.\rEmpresa: %s, Modelo: %s, Série: %s, Número: %d.");
const QString SVaManualIndisponivel =
    QStringLiteral("Impresso não disponível. Contate a conferência.\rEmpresa: %s, Modelo: %s, Série: %s, Número: %d.");

const QString SVaTipoAlp = QStringLiteral("Alp");

// The columns TVaValoresAnteriores copies before the client's handler runs. A column the handler
// writes but this list lacks would keep its new value after a refusal; the e-mail is absent
// because not every master has it, and the copy looks for it by itself.
const char* const VaCamposCliente[] = {"Pessoa_CPFCNPJ_Cliente", "Pessoa_Id_Cliente", "Pessoa_Nome_Cliente",
                                       "Pessoa_Telefone_Cliente"};
// The two collector lists are copied together, because one typed document can empty one set and
// fill the other.
const char* const VaCamposColetorCadastrado[] = {"PessoaPassageiro_CPFCNPJ", "PessoaPassageiro_Id",
                                                 "PessoaPassageiro_Nome", "PessoaPassageiro_Telefone"};
const char* const VaCamposColetorDigitado[] = {"PessoaPassageiro_DoctoAlp", "PessoaPassageiro_NomeAlp",
                                               "PessoaPassageiro_TelefoneAlp"};
// Includes the two derived columns, the company's name and the unit's id, so that a refused part
// of the key does not leave them describing another form.
const char* const VaCamposManual[] = {"Empresa_Codigo", "Empresa_NomeUsual",   "Modelo", "Serie",
                                      "Numero",         "ProdutoIndividual_Id"};

// Ends in an open WHERE that vaLerPessoa completes. The document is the CPF when the person has a
// PessoaFisica row, even if a PessoaJuridica row exists too, else the CNPJ; a person with neither
// row still comes back, with a null document.
const QString SVaPessoaDocumento = QStringLiteral(R"(
    SELECT Pessoa.Id, Pessoa.Nome, Pessoa.Telefone1 AS Telefone, Pessoa.Email,
           IF(PessoaFisica.Id IS NOT NULL, PessoaFisica.CPF, PessoaJuridica.CNPJ) AS Documento
      FROM Pessoa
      LEFT JOIN PessoaFisica ON PessoaFisica.Pessoa_Id = Pessoa.Id
      LEFT JOIN PessoaJuridica ON PessoaJuridica.Pessoa_Id = Pessoa.Id
     WHERE )");

void vaEscrever(DataSet& ds, const char* campo, const Variant& valor)
{
    ForceFieldValueByName(ds, QLatin1String(campo), valor);
}

void vaLimpar(DataSet& ds, std::initializer_list<const char*> campos)
{
    for (const char* c : campos)
        vaEscrever(ds, c, Variant::null());
}

QString vaTexto(const DataSet& ds, const char* campo)
{
    return ds.FieldByName(QLatin1String(campo)).AsString();
}

// The client's e-mail, kept by the masters that show it (the tele-sale's).
const char* const VaCampoEmailCliente = "Pessoa_eMail_Cliente";

// The fields a handler may write, as they were before it ran: a refusal puts them back.
class TVaValoresAnteriores {
public:
    // Has to be built after EnsureEditing and before the first write. Only the pointers to the
    // names are kept, so they must outlive the object, as the string literals of the lists do.
    template <typename Campos> TVaValoresAnteriores(DataSet& ds, const Campos& campos) : m_ds(ds)
    {
        for (const char* c : campos)
            m_valores.emplace_back(c, ds.FieldByName(QLatin1String(c)).Value());
        if (const Field* email = ds.FindField(QLatin1String(VaCampoEmailCliente)))
            m_valores.emplace_back(VaCampoEmailCliente, email->Value());
    }
    // Puts back values only: the dataset stays in the editing state that EnsureEditing gave it.
    void restaurar()
    {
        for (const auto& [campo, valor] : m_valores)
            vaEscrever(m_ds, campo, valor);
    }

private:
    DataSet& m_ds;
    std::vector<std::pair<const char*, Variant>> m_valores;
};

// Answers a TPessoaAlp left at its defaults when nothing matches, which the callers recognise by
// Id 0. With several matches the lowest Pessoa.Id wins, so the same document gives the same person
// each time. The condition is pasted into the statement: it must be fixed text, with the values in
// binds.
TPessoaAlp vaLerPessoa(const QString& condicao, const SqlBinds& binds)
{
    const auto q = KyOpenQuery(DM->Connection,
                               SVaPessoaDocumento + condicao + QStringLiteral(" ORDER BY Pessoa.Id LIMIT 1"), binds);
    TPessoaAlp p;
    if (q->IsEmpty())
        return p;
    p.Id = q->FieldByName("Id").AsInteger();
    p.Nome = q->FieldByName("Nome").AsString();
    p.Telefone = q->FieldByName("Telefone").AsString();
    p.Documento = q->FieldByName("Documento").AsString();
    p.Email = q->FieldByName("Email").AsString();
    return p;
}

// The digits of a document typed, refused unless they make a valid CPF or CNPJ.
QString vaDigitosValidos(const QString& Texto)
{
    // Punctuation is dropped before the check, so a CPF typed with or without its dots and dash
    // gives the same 11 digits, and a CNPJ its 14. The refusal shows the digits, not the text as
    // typed.
    const QString d = OnlyDigits(Texto);
    if (!ValidCPFCNPJ(d))
        RaiseErrorFmt(SVaDocumentoInvalido, {d});
    return d;
}

// Only the value 1 makes the voucher an elderly one; that choice then requires a registered
// natural person as collector.
bool vaIdoso(const DataSet& Mestre)
{
    return Mestre.FieldByName(QStringLiteral("Idoso")).AsInteger() == 1;
}

// The document of a person the search gives: the CPF of a natural person, else the CNPJ (or the
// one column of the searches that show either).
QString vaDocumentoEscolhido(const TPessoa& Pessoa)
{
    if (!Pessoa.CPF.trimmed().isEmpty())
        return Pessoa.CPF.trimmed();
    return !Pessoa.CNPJ.trimmed().isEmpty() ? Pessoa.CNPJ.trimmed() : Pessoa.CPF_CNPJ.trimmed();
}

// Does nothing on a master without the field, so the client's routines can call it without a test
// of their own.
void vaEscreverEmailCliente(DataSet& ds, const Variant& Valor)
{
    if (ds.FindField(QLatin1String(VaCampoEmailCliente)))
        vaEscrever(ds, VaCampoEmailCliente, Valor);
}

} // namespace
} // namespace verificacaoAlp

using namespace verificacaoAlp;

// ---- The printed form

void VerificarImpressoAlp(const TImpresso& Impresso, const QString& Agencia_Codigo)
{
    // The type is compared as the manual form's own check compares it, so that a form the page
    // accepts is not refused later by its confirmation.
    TVerificacaoImpresso::VerificarTipoImpresso(Impresso, SVaTipoAlp, Qt::CaseInsensitive);
    // Comes after the type and before the stock, so a used form of the wrong type is refused for
    // its type.
    if (Impresso.Utilizado)
        RaiseError(SVaImpressoJaUtilizado);
    TVerificacaoImpresso::VerificarEstoqueImpresso(Impresso, Agencia_Codigo);
}

// ---- Lookups and checks

TVerificacaoAlp::TVerificacaoAlp()
{
    // The default registration opens the person dialog, for an elderly person or for a client
    // according to the kind asked. It is a replaceable member: callers test it for being empty and
    // then treat the person as not registered. The new id comes back through Pessoa_Id.
    OnCadastrarPessoa = [](TCadastroAlp Tipo, const QString& Documento, int& Pessoa_Id) {
        return ExecutarPessoaNovoDlg(Tipo == TCadastroAlp::Idoso ? ptIdoso : ptCliente, Documento, Pessoa_Id, true,
                                     true);
    };
}

// Expects digits already validated: 11 are searched as a CPF, any other length as a CNPJ. The
// value is formatted first because the columns are compared with the punctuated text; bare digits
// would not match a punctuated row.
TPessoaAlp TVerificacaoAlp::PessoaPorDocumento(const QString& Digitos)
{
    if (Digitos.size() == 11)
        return vaLerPessoa(QStringLiteral("PessoaFisica.CPF = :Documento"), {{"Documento", FormatCPF(Digitos)}});
    return vaLerPessoa(QStringLiteral("PessoaJuridica.CNPJ = :Documento"), {{"Documento", FormatCNPJ(Digitos)}});
}

TPessoaAlp TVerificacaoAlp::PessoaPorId(int Pessoa_Id)
{
    return vaLerPessoa(QStringLiteral("Pessoa.Id = :Id"), {{"Id", Pessoa_Id}});
}

// Takes the name only for the message; the decision rests on the id.
void TVerificacaoAlp::VerificarNegativacao(int Pessoa_Id, const QString& Nome)
{
    if (PessoaNegativada(DM->Connection, Pessoa_Id))
        RaiseErrorFmt(SVaNegativado, {Nome});
}

// Accepts silently a CPF without a PessoaFisica row and a person whose sex is neither "Masculino"
// nor "Feminino", since the minimum age is chosen by sex. TIMESTAMPDIFF counts complete years on
// the database's date: with a minimum of 60, someone who turns 60 tomorrow has 59 and is refused,
// and is accepted from the birthday on.
void TVerificacaoAlp::VerificarIdadeIdoso(const QString& CPF)
{
    const auto q = KyOpenQuery(DM->Connection, QStringLiteral(R"(
        SELECT PessoaFisica.Sexo,
               TIMESTAMPDIFF(YEAR, PessoaFisica.DataNascimento, CURRENT_DATE) AS Idade
          FROM PessoaFisica
         WHERE PessoaFisica.CPF = :CPF)"),
                               {{"CPF", FormatCPF(OnlyDigits(CPF))}});
    if (q->IsEmpty())
        return;
    const QString sexo = q->FieldByName("Sexo").AsString();
    const bool masculino = sexo == QLatin1String("Masculino");
    if (!masculino && sexo != QLatin1String("Feminino"))
        return;
    const int minima =
        GetParametro().AsInteger(masculino ? QStringLiteral("IdadeIdoso") : QStringLiteral("IdadeIdosa"));
    // Without a birth date nothing shows the minimum age: refused as an age below it.
    if (q->FieldByName("Idade").IsNull() || q->FieldByName("Idade").AsInteger() < minima)
        RaiseErrorFmt(masculino ? SVaIdadeIdoso : SVaIdadeIdosa, {QString::number(minima)});
}

// ---- The client

void TVerificacaoAlp::escreverCliente(DataSet& Mestre, const TPessoaAlp& Pessoa)
{
    vaEscrever(Mestre, "Pessoa_Id_Cliente", Pessoa.Id);
    vaEscrever(Mestre, "Pessoa_Nome_Cliente", Pessoa.Nome);
    vaEscrever(Mestre, "Pessoa_Telefone_Cliente", Pessoa.Telefone);
    vaEscreverEmailCliente(Mestre, Pessoa.Email);
}

// Resolves the typed document to a registered client. Blank text empties the client; a known
// person is checked for pending debts and written; an unknown one may be registered on the spot.
// An invalid document, a refusal or an error of the dialog restores the former client and is
// raised again, while declining the registration is no error and leaves the client empty.
void TVerificacaoAlp::ClienteCPFCNPJSetText(DataSet& Mestre, const QString& Texto)
{
    Mestre.EnsureEditing();
    TVaValoresAnteriores anteriores(Mestre, VaCamposCliente);
    try {
        if (Texto.trimmed().isEmpty()) {
            vaLimpar(Mestre,
                     {"Pessoa_CPFCNPJ_Cliente", "Pessoa_Id_Cliente", "Pessoa_Nome_Cliente", "Pessoa_Telefone_Cliente"});
            vaEscreverEmailCliente(Mestre, Variant::null());
            return;
        }
        const QString digitos = vaDigitosValidos(Texto);
        const TPessoaAlp pessoa = PessoaPorDocumento(digitos);
        if (pessoa.Id != 0) {
            // Checked before the write, with the name just read, so the message can say who it is.
            VerificarNegativacao(pessoa.Id, pessoa.Nome);
            escreverCliente(Mestre, pessoa);
        } else {
            // The former client is emptied before the question, so that declining cannot leave the
            // old name beside the new document.
            vaLimpar(Mestre, {"Pessoa_Id_Cliente", "Pessoa_Nome_Cliente", "Pessoa_Telefone_Cliente"});
            vaEscreverEmailCliente(Mestre, Variant::null());
            int novo = 0;
            if (ConfirmMsg(SVaPerguntaCadastro) && OnCadastrarPessoa
                && OnCadastrarPessoa(TCadastroAlp::Cliente, digitos, novo) && novo != 0) {
                // The dialog hands back only an id, so the person is read again to get the name,
                // phone and e-mail as they were saved.
                const TPessoaAlp cadastrada = PessoaPorId(novo);
                if (cadastrada.Id != 0)
                    escreverCliente(Mestre, cadastrada);
            }
        }
        // The id decides whether the document stays: one without a registered person is removed,
        // so the master does not hold a client's document with no client behind it.
        if (Mestre.FieldByName(QStringLiteral("Pessoa_Id_Cliente")).AsInteger() == 0)
            vaLimpar(Mestre, {"Pessoa_CPFCNPJ_Cliente", "Pessoa_Id_Cliente"});
        else
            vaEscrever(Mestre, "Pessoa_CPFCNPJ_Cliente", FormatCPFCNPJ(digitos));
    } catch (...) {
        anteriores.restaurar();
        throw;
    }
}

// The debt check runs before the dataset enters editing, so a refused person leaves the master
// untouched and no copy of the old values is needed.
void TVerificacaoAlp::ClienteEscolhido(DataSet& Mestre, const TPessoa& Pessoa)
{
    VerificarNegativacao(Pessoa.Id, Pessoa.Nome);
    Mestre.EnsureEditing();
    // The search shows the web e-mail; a master that keeps the client's e-mail reads the person's.
    const QString email =
        Mestre.FindField(QLatin1String(VaCampoEmailCliente)) ? PessoaPorId(Pessoa.Id).Email : QString();
    escreverCliente(Mestre, {Pessoa.Id, Pessoa.Nome, Pessoa.Telefone, vaDocumentoEscolhido(Pessoa), email});
    vaEscrever(Mestre, "Pessoa_CPFCNPJ_Cliente", vaDocumentoEscolhido(Pessoa));
}

// False means the search gave nobody and the master was not touched. A refusal by ClienteEscolhido
// is raised, not answered as false.
bool TVerificacaoAlp::BuscarCliente(DataSet& Mestre)
{
    TPessoa p;
    if (!GetBusca().Pessoa(p, true))
        return false;
    ClienteEscolhido(Mestre, p);
    return true;
}

// ---- The collector

TLigacaoColetor TVerificacaoAlp::Ligacao() const
{
    if (FVinculo == TVinculoColetor::Cadastrado)
        return {TVinculoColetor::Cadastrado, "PessoaPassageiro_CPFCNPJ", "PessoaPassageiro_Nome",
                "PessoaPassageiro_Telefone", true};
    return {TVinculoColetor::Digitado, "PessoaPassageiro_DoctoAlp", "PessoaPassageiro_NomeAlp",
            "PessoaPassageiro_TelefoneAlp", false};
}

// Deduces the set in use from the record itself: a registered collector's name that is not blank
// means the registered set, otherwise the typed one. Nothing is written, so opening does not put
// the master in editing.
void TVerificacaoAlp::VincularAoAbrir(const DataSet& Mestre)
{
    FVinculo = vaTexto(Mestre, "PessoaPassageiro_Nome").trimmed().isEmpty() ? TVinculoColetor::Digitado
                                                                            : TVinculoColetor::Cadastrado;
}

// Reads the Idoso field, so that must hold its value first. The set not chosen is emptied, which
// keeps a collector from being present in both; the chosen one is left as it is.
void TVerificacaoAlp::VincularNovo(DataSet& Mestre)
{
    Mestre.EnsureEditing();
    if (vaIdoso(Mestre)) {
        FVinculo = TVinculoColetor::Cadastrado;
        limparColetorDigitado(Mestre);
    } else {
        FVinculo = TVinculoColetor::Digitado;
        limparColetorCadastrado(Mestre);
    }
}

// Touches the fields only. Callers that change sets must also change FVinculo, as
// coletorCadastradoSetText does.
void TVerificacaoAlp::limparColetorCadastrado(DataSet& Mestre)
{
    vaLimpar(Mestre,
             {"PessoaPassageiro_CPFCNPJ", "PessoaPassageiro_Id", "PessoaPassageiro_Nome", "PessoaPassageiro_Telefone"});
}

void TVerificacaoAlp::limparColetorDigitado(DataSet& Mestre)
{
    vaLimpar(Mestre, {"PessoaPassageiro_DoctoAlp", "PessoaPassageiro_NomeAlp", "PessoaPassageiro_TelefoneAlp"});
}

// Stores the document as the person carries it, without formatting it again, and ignores the
// e-mail, which belongs to the client alone.
void TVerificacaoAlp::escreverColetor(DataSet& Mestre, const TPessoaAlp& Pessoa)
{
    vaEscrever(Mestre, "PessoaPassageiro_Id", Pessoa.Id);
    vaEscrever(Mestre, "PessoaPassageiro_Nome", Pessoa.Nome);
    vaEscrever(Mestre, "PessoaPassageiro_Telefone", Pessoa.Telefone);
    vaEscrever(Mestre, "PessoaPassageiro_CPFCNPJ", Pessoa.Documento);
}

// Entry point for both document fields: the field's name picks the routine, and any name but
// PessoaPassageiro_DoctoAlp is handled as the registered document. The answer tells the caller
// where to go on: stay, or move to the name or the document.
TFocoColetor TVerificacaoAlp::ColetorDocumentoSetText(Field& Sender, const QString& Texto)
{
    DataSet& mestre = *Sender.dataSet();
    mestre.EnsureEditing();
    // Copied along with the fields, because the routines may switch sets before something fails;
    // restoring only the fields would leave the binding pointing at the empty set.
    const TVinculoColetor vinculo = FVinculo;
    TVaValoresAnteriores cadastrado(mestre, VaCamposColetorCadastrado);
    TVaValoresAnteriores digitado(mestre, VaCamposColetorDigitado);
    try {
        return Sender.FieldName() == QLatin1String("PessoaPassageiro_DoctoAlp")
                   ? coletorDigitadoSetText(mestre, Texto)
                   : coletorCadastradoSetText(mestre, Texto);
    } catch (...) {
        cadastrado.restaurar();
        digitado.restaurar();
        FVinculo = vinculo;
        throw;
    }
}

// On an elderly voucher the collector stays in the registered set whatever is typed; otherwise a
// blank or unknown document moves it to the typed set.
TFocoColetor TVerificacaoAlp::coletorCadastradoSetText(DataSet& Mestre, const QString& Texto)
{
    if (Texto.trimmed().isEmpty()) {
        limparColetorCadastrado(Mestre);
        if (vaIdoso(Mestre))
            return TFocoColetor::Manter;
        FVinculo = TVinculoColetor::Digitado;
        return TFocoColetor::Nome;
    }
    const QString digitos = vaDigitosValidos(Texto);
    // Fourteen digits are a CNPJ, which a natural person cannot have, so it is refused before any
    // lookup.
    if (digitos.size() == 14 && vaIdoso(Mestre))
        RaiseError(SVaIdosoPessoaFisica);
    const TPessoaAlp pessoa = PessoaPorDocumento(digitos);
    if (pessoa.Id != 0) {
        escreverColetor(Mestre, pessoa);
        return TFocoColetor::Manter;
    }
    limparColetorCadastrado(Mestre);
    // An unknown document on an elderly voucher can only lead to a registration, never to typed
    // data. If the user declines, the fields stay empty, and VerificarColetor refuses the blank
    // document while the registered set is in force.
    if (vaIdoso(Mestre)) {
        int novo = 0;
        if (ConfirmMsg(SVaPerguntaCadastro) && OnCadastrarPessoa
            && OnCadastrarPessoa(TCadastroAlp::Idoso, digitos, novo) && novo != 0) {
            const TPessoaAlp cadastrada = PessoaPorId(novo);
            if (cadastrada.Id != 0)
                escreverColetor(Mestre, cadastrada);
        }
        return TFocoColetor::Manter;
    }
    // Nobody registered has it: the collector is typed by hand, from this document on.
    FVinculo = TVinculoColetor::Digitado;
    vaEscrever(Mestre, "PessoaPassageiro_DoctoAlp", FormatCPFCNPJ(digitos));
    return TFocoColetor::Documento;
}

// The way back from the typed set: a document found in the tables moves the collector to the
// registered fields and empties the typed ones, so a name typed earlier gives way to the
// registered one. An unknown but valid document is kept, formatted, beside the typed name.
TFocoColetor TVerificacaoAlp::coletorDigitadoSetText(DataSet& Mestre, const QString& Texto)
{
    if (Texto.trimmed().isEmpty()) {
        limparColetorDigitado(Mestre);
        return TFocoColetor::Manter;
    }
    const QString digitos = vaDigitosValidos(Texto);
    const TPessoaAlp pessoa = PessoaPorDocumento(digitos);
    if (pessoa.Id == 0) {
        vaEscrever(Mestre, "PessoaPassageiro_DoctoAlp", FormatCPFCNPJ(digitos));
        return TFocoColetor::Manter;
    }
    escreverColetor(Mestre, pessoa);
    limparColetorDigitado(Mestre);
    FVinculo = TVinculoColetor::Cadastrado;
    return TFocoColetor::Manter;
}

// The person is written before the elderly checks run, so a refusal empties the registered fields
// again instead of bringing the former collector back; the binding stays on the registered set.
void TVerificacaoAlp::ColetorEscolhido(DataSet& Mestre, const TPessoa& Pessoa)
{
    Mestre.EnsureEditing();
    escreverColetor(Mestre, {Pessoa.Id, Pessoa.Nome, Pessoa.Telefone, vaDocumentoEscolhido(Pessoa), QString()});
    limparColetorDigitado(Mestre);
    FVinculo = TVinculoColetor::Cadastrado;
    if (!vaIdoso(Mestre))
        return;
    try {
        // An elderly voucher's collector is a natural person: a legal person has no age to check.
        if (Pessoa.CPF.trimmed().isEmpty())
            RaiseError(SVaIdosoPessoaFisica);
        VerificarIdadeIdoso(Pessoa.CPF);
    } catch (...) {
        limparColetorCadastrado(Mestre);
        throw;
    }
}

bool TVerificacaoAlp::BuscarColetor(DataSet& Mestre)
{
    TPessoa p;
    if (!GetBusca().Pessoa(p, true))
        return false;
    ColetorEscolhido(Mestre, p);
    return true;
}

// Demands one field per set: the name when typed, where the document may stay blank, and the
// document when registered, since the name there comes from the person found.
void TVerificacaoAlp::VerificarColetor(DataSet& Mestre) const
{
    const TLigacaoColetor l = Ligacao();
    const char* campo = l.Vinculo == TVinculoColetor::Digitado ? l.Nome : l.Documento;
    Field& f = Mestre.FieldByName(QLatin1String(campo));
    if (f.AsString().trimmed().isEmpty())
        RaiseFieldErrorFmt(&f, SVaCampoEmBranco, {f.DisplayLabel()});
}

// ---- The manual form

void TVerificacaoAlp::ManualSetText(Field& Sender, const QString& Texto, const QString& AgenciaEmitente_Codigo)
{
    DataSet& manual = *Sender.dataSet();
    manual.EnsureEditing();
    TVaValoresAnteriores anteriores(manual, VaCamposManual);
    try {
        const QString t = Texto.trimmed();
        if (t.isEmpty())
            Sender.Clear();
        else
            Sender.setAsString(t);
        if (Sender.FieldName() == QLatin1String("Empresa_Codigo"))
            vaEscrever(manual, "Empresa_NomeUsual", t.isEmpty() ? Variant::null() : Variant(DM->Empresa_NomeUsual(t)));
        AtualizarProdutoIndividual(manual, AgenciaEmitente_Codigo);
    } catch (...) {
        anteriores.restaurar();
        throw;
    }
}

// Same course as ManualSetText for a company picked from a list: the name comes with it, so it is
// not looked up.
void TVerificacaoAlp::ManualEmpresaEscolhida(DataSet& Manual, const TEmpresa& Empresa,
                                             const QString& AgenciaEmitente_Codigo)
{
    Manual.EnsureEditing();
    TVaValoresAnteriores anteriores(Manual, VaCamposManual);
    try {
        vaEscrever(Manual, "Empresa_Codigo", Empresa.Codigo);
        vaEscrever(Manual, "Empresa_NomeUsual", Empresa.NomeUsual);
        AtualizarProdutoIndividual(Manual, AgenciaEmitente_Codigo);
    } catch (...) {
        anteriores.restaurar();
        throw;
    }
}

// Derives ProdutoIndividual_Id from the four parts of the key. While one is missing the id is
// null, so an incomplete key does not keep the unit of an earlier one. The number is tested for
// null and not for zero, so 0 counts as filled in.
void TVerificacaoAlp::AtualizarProdutoIndividual(DataSet& Manual, const QString& AgenciaEmitente_Codigo)
{
    const QString empresa = vaTexto(Manual, "Empresa_Codigo").trimmed();
    const QString modelo = vaTexto(Manual, "Modelo").trimmed();
    const QString serie = vaTexto(Manual, "Serie").trimmed();
    const Field& numero = Manual.FieldByName(QStringLiteral("Numero"));
    if (empresa.isEmpty() || modelo.isEmpty() || serie.isEmpty() || numero.IsNull()) {
        vaEscrever(Manual, "ProdutoIndividual_Id", Variant::null());
        return;
    }
    TImpresso i;
    if (!DM->ExisteImpresso(empresa, modelo, serie, numero.AsInteger(), i))
        return;
    VerificarImpressoAlp(i, AgenciaEmitente_Codigo);
    // An id of 0 means the form has no unit of its own and is stored as null, so 0 is not written
    // as if it were a key.
    vaEscrever(Manual, "ProdutoIndividual_Id",
               i.ProdutoIndividual_Id != 0 ? Variant(i.ProdutoIndividual_Id) : Variant::null());
}

// The lookup for callers that need the form to exist: it raises where ExisteImpresso would only
// answer false.
TImpresso ImpressoAlp(const QString& Empresa, const QString& Modelo, const QString& Serie, int Numero)
{
    TImpresso i;
    if (!DM->ExisteImpresso(Empresa, Modelo, Serie, Numero, i))
        RaiseErrorFmt(verificacaoAlp::SVaManualNaoCadastrado, {Empresa, Modelo, Serie});
    return i;
}

// The confirmation's check, on the form read again from the key. The first failing rule gives the
// message: existence, type, computerised form, stock record, agency, transit, then destroyed or
// lost.
void TVerificacaoAlp::VerificarManual(const DataSet& Manual, const QString& AgenciaEmitente_Codigo)
{
    const QString empresa = vaTexto(Manual, "Empresa_Codigo").trimmed();
    const QString modelo = vaTexto(Manual, "Modelo").trimmed();
    const QString serie = vaTexto(Manual, "Serie").trimmed();
    const int numero = Manual.FieldByName(QStringLiteral("Numero")).AsInteger();
    const TImpresso i = ImpressoAlp(empresa, modelo, serie, numero);
    // Named once for the messages that share the four values; the list's array lives as long as
    // this variable, so it can be passed until the method ends.
    const std::initializer_list<Variant> chave = {empresa, modelo, serie, numero};
    if (i.Tipo.compare(SVaTipoAlp, Qt::CaseInsensitive) != 0)
        RaiseErrorFmt(SVaManualNaoAlp, chave);
    if (i.Informatizado)
        RaiseError(SVaManualInformatizado);
    // A form without stock control and without a stock record is accepted here, with no agency to
    // compare. If it has a record, the rules below apply even though its stock is not controlled;
    // if it is controlled but has no record, the next test refuses it.
    if (!i.ControlaEstoque && !i.ExisteEstoque)
        return;
    if (!i.ExisteEstoque)
        RaiseErrorFmt(SVaManualSemEstoque, chave);
    if (i.Seccionamento_Codigo != AgenciaEmitente_Codigo.trimmed())
        RaiseErrorFmt(SVaManualOutroSeccionamento, {i.Seccionamento_Codigo});
    if (i.EmTransito)
        RaiseErrorFmt(SVaManualEmTransito, chave);
    if (i.Destruido || i.Extraviado)
        RaiseErrorFmt(SVaManualIndisponivel, chave);
}
