#pragma once

// The voucher's paying client, the person who collects its tickets and the pre-printed form of a
// manual voucher, without widgets: the agency screen hands its master dataset (or its manual-form
// dataset) and the typed text to these rules and wires the answers to its controls.
//
//   TVerificacaoAlp verificacao;                   // one per screen: it keeps the collector's binding
//   dsMestre->FieldByName("Pessoa_CPFCNPJ_Cliente").OnSetText = [&](Field& f, const QString& t) {
//       verificacao.ClienteCPFCNPJSetText(*f.dataSet(), t);
//   };
//   for (const char* campo : {"PessoaPassageiro_CPFCNPJ", "PessoaPassageiro_DoctoAlp"})
//       dsMestre->FieldByName(campo).OnSetText = [&](Field& f, const QString& t) {
//           aplicar(verificacao.ColetorDocumentoSetText(f, t));   // rebinds the three edits, sets the focus
//       };
//
// Master fields read and written: Pessoa_CPFCNPJ_Cliente, Pessoa_Id_Cliente, Pessoa_Nome_Cliente,
// Pessoa_Telefone_Cliente (and Pessoa_eMail_Cliente where the master has it); PessoaPassageiro_CPFCNPJ,
// PessoaPassageiro_Id, PessoaPassageiro_Nome, PessoaPassageiro_Telefone (the registered collector),
// PessoaPassageiro_DoctoAlp, PessoaPassageiro_NomeAlp, PessoaPassageiro_TelefoneAlp (the collector
// typed by hand) and Idoso.
// Read-only fields are written all the same. Manual-form fields: Empresa_Codigo, Empresa_NomeUsual,
// Modelo, Serie, Numero and ProdutoIndividual_Id. A refusal raises its message and leaves the
// fields as they were, except where stated.

#include "uRegistros.h"

#include <QString>

#include <functional>

class DataSet;
class Field;

// The printed-form check of a manual voucher, of its confirmation and of its manual
// counter-entry, against the agency that uses the form.
void VerificarImpressoAlp(const TImpresso& Impresso, const QString& Agencia_Codigo);

// The printed form of a key as the stock holds it; a key it does not know refused with "Modelo e
// série não cadastrada ou indisponível.\rEmpresa: %s, Modelo: %s, Série: %s.".
TImpresso ImpressoAlp(const QString& Empresa, const QString& Modelo, const QString& Serie, int Numero);

// A person found by CPF or CNPJ: Id 0 when there is none. Documento in its mask; Email the person's
// e-mail (the one the tele-sales desk keeps, not the web one).
struct TPessoaAlp {
    int Id = 0;
    QString Nome;
    QString Telefone;
    QString Documento;
    QString Email;
};

// The kind of the quick registration a document nobody has asks for.
enum class TCadastroAlp { Cliente, Idoso };

// Which of the collector's two field sets the three edits (document with its search button,
// name, telephone) show.
enum class TVinculoColetor { Cadastrado, Digitado };

// What the edits are bound to: the fields, and whether name and telephone are read-only and
// passed over by Tab (the registered person's are).
struct TLigacaoColetor {
    TVinculoColetor Vinculo = TVinculoColetor::Digitado;
    const char* Documento = nullptr;
    const char* Nome = nullptr;
    const char* Telefone = nullptr;
    bool SomenteLeitura = false;
};

// Where the focus goes after a document was typed.
enum class TFocoColetor { Manter, Documento, Nome };

class TVerificacaoAlp {
public:
    TVerificacaoAlp();

    // The quick registration of a person with the document preset and required: true when
    // confirmed, with the new person's id. By default the registry's quick new-person dialog,
    // modal; tests answer it here.
    std::function<bool(TCadastroAlp Tipo, const QString& Documento, int& Pessoa_Id)> OnCadastrarPessoa;

    // ---- Lookups and checks shared by the client and the collector.

    // The person of a valid document's digits: a natural person by CPF for 11 digits, else a
    // legal person by CNPJ, each in its mask as the registry keeps it; the first telephone.
    static TPessoaAlp PessoaPorDocumento(const QString& Digitos);
    static TPessoaAlp PessoaPorId(int Pessoa_Id);
    // The negative list: the person's newest confirmed listing not cancelled refuses the client.
    static void VerificarNegativacao(int Pessoa_Id, const QString& Nome);
    // The least age of an elderly passenger by the sex registered for the CPF (parameters
    // "IdadeIdoso" and "IdadeIdosa"), in whole years to the server's today. A person of either
    // sex without a birth date, or of no sex registered, passes.
    static void VerificarIdadeIdoso(const QString& CPF);

    // ---- The client.

    // The text handler of Pessoa_CPFCNPJ_Cliente: the client by CPF or CNPJ, the negative list,
    // the registration question for a document nobody has; the field left with the document in
    // its mask, or cleared when no client resulted.
    void ClienteCPFCNPJSetText(DataSet& Mestre, const QString& Texto);
    // The person picked by the client's search button (after the negative list).
    void ClienteEscolhido(DataSet& Mestre, const TPessoa& Pessoa);
    // The search button: the person search, then ClienteEscolhido; false when cancelled.
    bool BuscarCliente(DataSet& Mestre);

    // ---- The collector.

    TVinculoColetor Vinculo() const { return FVinculo; }
    TLigacaoColetor Ligacao() const;
    void setVinculo(TVinculoColetor Vinculo) { FVinculo = Vinculo; }
    // After the master opens: the registered fields when a registered collector's name is there.
    void VincularAoAbrir(const DataSet& Mestre);
    // A new voucher: the registered fields for an elderly one (the typed ones cleared), else the
    // typed ones (the registered person cleared).
    void VincularNovo(DataSet& Mestre);
    // The text handler of PessoaPassageiro_CPFCNPJ or PessoaPassageiro_DoctoAlp (by Sender's
    // name); the binding may change, which the screen reads back through Ligacao.
    TFocoColetor ColetorDocumentoSetText(Field& Sender, const QString& Texto);
    // The person picked by the collector's search button becomes the registered collector; on an
    // elderly voucher the person must be a natural person of the least age, or the collector is
    // cleared again and the refusal raised.
    void ColetorEscolhido(DataSet& Mestre, const TPessoa& Pessoa);
    bool BuscarColetor(DataSet& Mestre);
    // Before the master is posted: the typed name, or the registered person's document, must
    // not be blank (raised on its field).
    void VerificarColetor(DataSet& Mestre) const;

    // ---- The manual form.

    // The text handler of Empresa_Codigo, Modelo, Serie and Numero: the value trimmed (empty
    // clears it; the company's short name follows its code), then the form's individual item.
    static void ManualSetText(Field& Sender, const QString& Texto, const QString& AgenciaEmitente_Codigo);
    // The company picked by the search button.
    static void ManualEmpresaEscolhida(DataSet& Manual, const TEmpresa& Empresa, const QString& AgenciaEmitente_Codigo);
    // With one of the four missing, no individual item; with all four and a form that exists,
    // the form check and its individual item; a form that does not exist changes nothing.
    static void AtualizarProdutoIndividual(DataSet& Manual, const QString& AgenciaEmitente_Codigo);
    // The full check before the manual form is posted (after the shared change guard).
    static void VerificarManual(const DataSet& Manual, const QString& AgenciaEmitente_Codigo);

private:
    void escreverCliente(DataSet& Mestre, const TPessoaAlp& Pessoa);
    void escreverColetor(DataSet& Mestre, const TPessoaAlp& Pessoa);
    void limparColetorCadastrado(DataSet& Mestre);
    void limparColetorDigitado(DataSet& Mestre);
    TFocoColetor coletorCadastradoSetText(DataSet& Mestre, const QString& Texto);
    TFocoColetor coletorDigitadoSetText(DataSet& Mestre, const QString& Texto);

    TVinculoColetor FVinculo = TVinculoColetor::Digitado;
};
