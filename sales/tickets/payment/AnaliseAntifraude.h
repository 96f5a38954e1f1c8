#pragma once

// The anti-fraud analysis of a tele-sale's card payment, without widgets: the request the service
// takes (its headers and a JSON body in a fixed key order), its replies read, and the course of one
// validation from "&Concluir" on: whether an analysis is sent at all, the attempt row of each one,
// what each status leads to, and the hand-off to the card-terminal program.
//
// The full card number and the security code live only in TCartaoAnalise (overwritten when it is
// cleared or released) and in the request's body, which is overwritten once sent; they never reach
// a table, the text log or a message. The request goes only to a verified https address and follows
// a redirect only to the same origin.
//
//     TValidacaoPagamento validacao(DM->Connection, Alp_Id);
//     if (validacao.Concluir(cartao, titular, alterado) == TValidacaoPagamento::Fechar) close();

#include "KyJson.h"

#include <QNetworkAccessManager>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

class SqlConnection;

namespace analiseAntifraude {

inline const QString SProblemaPagamento =
    QStringLiteral("Problema na confirmação do pagamento. \rVerifique as informações ou tente com outro cartão.");
inline const QString SValidando = QStringLiteral("Validando as informações de pagamento..");
inline const QString SAguardandoTEF = QStringLiteral("Aguardando o sistema TEF");
inline const QString SCabecalhoToken = QStringLiteral("X-Dorvale-Api-Qbx-Token");

} // namespace analiseAntifraude

// Whether a tele-sale of that client goes through the analysis: parameter "AntifraudeTelevenda"
// holds an upper-case "S" ("S", "Sim") and the client's Pessoa row has IgnorarAntifraude unset.
// Otherwise the card-terminal program runs at once, without the dialog. A parameter not configured
// raises "Parametro não configurado: %s".
bool AnaliseAntifraudeNecessaria(SqlConnection& Conexao, int Cliente_Id);

// The card as typed in the dialog.
struct TCartaoAnalise {
    QString Autorizadora;
    QString Numero;
    QString CodigoSeguranca;
    QString DataExpiracao;

    bool operator==(const TCartaoAnalise&) const = default;
    // Overwrites the texts and empties them.
    void Limpar();
    TCartaoAnalise() = default;
    TCartaoAnalise(const TCartaoAnalise&) = default;
    TCartaoAnalise& operator=(const TCartaoAnalise&) = default;
    ~TCartaoAnalise();
};

// The card holder as the dialog shows it (after its checks).
struct TTitularAnalise {
    QString TipoPessoa; // "Fisica" or "Juridica"
    QString Nome;
    QString DataNascimento; // "dd/mm/yyyy"; empty without a birth date
    QString Documento;
    QString Telefone; // digits
    QString CEP;
    QString UF;
    QString Bairro;
    QString Cidade;
    QString Logradouro;
    QString Numero;
    QString Pais;

    bool operator==(const TTitularAnalise&) const = default;
};

// The request's body: one line of UTF-8 with the keys in the service's order (alp/transacao_id,
// cartao/autorizadora, codigo_seguranca, data_expiracao, numero, titular/tipo_pessoa, nome,
// data_nascimento, documento, telefone/numero, endereco/CEP, UF, bairro, cidade, logradouro,
// numero, pais).
QByteArray CorpoAnalise(int Transacao_Id, const TCartaoAnalise& Cartao, const TTitularAnalise& Titular);

// One reply of the service.
struct TRespostaAnalise {
    int HttpStatus = 0;
    // A successful status's members "status" and "mensagem" (empty when missing).
    QString Status;
    QString Mensagem;
    // An error status's messages, in their order.
    QStringList Erros;
    // The error status's body was an object of messages (possibly none).
    bool ErrosLegiveis = true;
    bool Sucesso() const { return HttpStatus >= 200 && HttpStatus <= 299; }
};

// The messages of an error status's body: the members of its object "erros" (or of the body's own
// object), in order; false when the body is no JSON object of messages.
bool LerErrosAnalise(const QByteArray& Corpo, QStringList& Erros);

// The HTTP client of one dialog: its cookies and its token header live as long as it does. The
// address is the workstation setting ServidorAntifraude, the token AntifraudeToken and the trusted
// authority AntifraudeCertificados.
class TClienteAntifraude {
public:
    TClienteAntifraude();
    ~TClienteAntifraude();
    // Sends the body and reads the reply; the body is overwritten afterwards. An address not
    // configured or not https, a token not configured, no answer (connection, TLS, time limit), a
    // redirect to another origin and a successful reply that is not a JSON object raise; an error
    // status comes back with its messages (ErrosLegiveis false when its body holds no object of them).
    TRespostaAnalise Enviar(QByteArray& Corpo);

private:
    std::unique_ptr<QNetworkAccessManager> FRede;
    QByteArray FToken;
};

// The course of one validation of a tele-sale's card. Concluir runs after the dialog's checks and
// the posts of its data; it answers whether the dialog closes (the card-terminal program ran) or
// stays open.
class TValidacaoPagamento {
public:
    enum TResultado { Fechar, Permanecer };

    TValidacaoPagamento(SqlConnection& Conexao, int Alp_Id);

    // The card-terminal hand-off ("Televenda;Confirmação;" and the ALP id, parameter SistemaTEF,
    // waited for behind "Aguardando o sistema TEF"); tests may put another in its place.
    std::function<void(int Alp_Id)> OnChamarTEF;

    // Alterado: the dialog's data changed since it opened or since the last attempt. With nothing
    // changed and the card of the last attempt that got a status back, no new analysis: an earlier
    // passing attempt of that card leads to the card-terminal program, else the refusal is shown
    // again. Otherwise a passing attempt leads there, else an analysis is sent.
    TResultado Concluir(const TCartaoAnalise& Cartao, const TTitularAnalise& Titular, bool Alterado);
    // One analysis: the attempt row, the request, the row's status and message, and what the
    // status leads to. An error status shows and logs each of its messages (500 or above: after
    // the card-terminal program ran); a body without messages raises, after that program too.
    TResultado EnviarAnalise(const TCartaoAnalise& Cartao, const TTitularAnalise& Titular);
    // The card-terminal hand-off, once it is asked for (even when the program failed to start).
    void ChamarSistemaTEF();
    // The hand-off ran: the dialog closes, also when an error followed.
    bool TEFExecutado() const { return FTEFExecutado; }
    // The attempt row of the last analysis; 0 before any.
    int Transacao_Id() const { return FTransacao_Id; }
    // Overwrites the last attempt's card data.
    void Limpar() { FUltimo.Limpar(); }

private:
    SqlConnection& FConexao;
    int FAlp_Id;
    int FTransacao_Id = 0;
    TCartaoAnalise FUltimo;
    // The last attempt got a status back (a failed request leaves it false, so the same data are
    // sent again).
    bool FUltimoRespondido = false;
    bool FTEFExecutado = false;
    TClienteAntifraude FCliente;
};
