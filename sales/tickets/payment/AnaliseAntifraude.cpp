/*
 * Decides whether a card payment needs an anti-fraud analysis, sends it and acts on the reply.
 * Concluir first looks for an approved attempt of the card; without one, EnviarAnalise records an
 * attempt, builds the JSON body around its id, posts it through TClienteAntifraude and stores the
 * status that comes back. An approved attempt, an accepting status or a server failure leads to
 * ChamarSistemaTEF. The validation object keeps the last card, whether it got a status and whether
 * the hand-off ran, and these decide what the next Concluir does.
 */
#include "AnaliseAntifraude.h"

#include "ClienteHttps.h"
#include "DataModule.h"
#include "KyMessages.h"
#include "KyQuery.h"
#include "KyWaitDlg.h"
#include "PagamentoTEF.h"
#include "SistemaTEF.h"
#include "ValidacaoCartao.h"
#include "uConfigLocal.h"
#include "uParametro.h"

#include <QJsonDocument>
#include <QJsonObject>

namespace analiseAntifraude {

const QString SEnderecoNaoConfigurado =
    QStringLiteral("O endereço do serviço antifraude não está configurado (ServidorAntifraude).");
const QString SEnderecoNaoPermitido =
    QStringLiteral("Endereço do serviço antifraude não permitido (somente https): %1");
const QString STokenNaoConfigurado = QStringLiteral("O token do serviço antifraude não está configurado.");
const QString SAutoridadeIlegivel =
    QStringLiteral("O certificado da autoridade do serviço antifraude não pôde ser lido: %1");
const QString SFalhaComunicacao = QStringLiteral("Falha na comunicação com o serviço antifraude: %1");
const QString SRedirecionado = QStringLiteral("O serviço antifraude respondeu com um redirecionamento para outro "
                                              "endereço (%1); os dados não foram enviados a ele.");
const QString SRespostaInvalida = QStringLiteral("A resposta do serviço antifraude não é um objeto JSON.");
const QString SErroIlegivel =
    QStringLiteral("O serviço antifraude respondeu %1 sem uma lista de mensagens de erro legível.");
// The service's own reply times; the wait window shows meanwhile.
constexpr int TempoLimiteAnaliseMs = 60000;

// The characters are zeroed before the string is emptied, because clear alone would release the
// memory with the text still in it.
void sobrescrever(QString& s)
{
    s.fill(QChar(u'\0'));
    s.clear();
}

// Strings and numbers are shown as plain text. Other kinds (object, array, boolean, null) fall
// back to their raw JSON, so a message sent as ["x"] appears with its brackets.
QString texto(const KyJsonMembro& m)
{
    if (m.Valor.isString() || m.Valor.isDouble())
        return KyJsonTexto(m);
    return QString::fromUtf8(m.Texto);
}

} // namespace analiseAntifraude

// The test for "S" is case-sensitive: "Sim" turns the analysis on, "sim" does not. The client's
// row is queried only when the parameter is on; there 0 requires the analysis and another value,
// such as 1, skips it.
bool AnaliseAntifraudeNecessaria(SqlConnection& Conexao, int Cliente_Id)
{
    if (!GetParametro().AsString(QStringLiteral("AntifraudeTelevenda")).contains(QLatin1Char('S')))
        return false;
    return KyScalar(Conexao, QStringLiteral("SELECT IgnorarAntifraude FROM Pessoa WHERE Id = :Id"),
                    {{"Id", Cliente_Id}})
               .toInt()
           == 0;
}

void TCartaoAnalise::Limpar()
{
    using analiseAntifraude::sobrescrever;
    sobrescrever(Autorizadora);
    sobrescrever(Numero);
    sobrescrever(CodigoSeguranca);
    sobrescrever(DataExpiracao);
}

TCartaoAnalise::~TCartaoAnalise()
{
    Limpar();
}

// Objects are built from the inside out, since each is complete when handed to its parent, and the
// order of the calls sets the order of the keys. Card number and security code are written as
// text, so a code like 012 keeps its leading zero; only transacao_id and autorizadora are numbers.
QByteArray CorpoAnalise(int Transacao_Id, const TCartaoAnalise& Cartao, const TTitularAnalise& Titular)
{
    KyJsonObjeto alp;
    alp.Numero(QStringLiteral("transacao_id"), Transacao_Id);
    KyJsonObjeto telefone;
    telefone.Texto(QStringLiteral("numero"), Titular.Telefone);
    KyJsonObjeto endereco;
    endereco.Texto(QStringLiteral("CEP"), Titular.CEP)
        .Texto(QStringLiteral("UF"), Titular.UF)
        .Texto(QStringLiteral("bairro"), Titular.Bairro)
        .Texto(QStringLiteral("cidade"), Titular.Cidade)
        .Texto(QStringLiteral("logradouro"), Titular.Logradouro)
        .Texto(QStringLiteral("numero"), Titular.Numero)
        .Texto(QStringLiteral("pais"), Titular.Pais);
    KyJsonObjeto titular;
    titular.Texto(QStringLiteral("tipo_pessoa"), Titular.TipoPessoa)
        .Texto(QStringLiteral("nome"), Titular.Nome)
        .Texto(QStringLiteral("data_nascimento"), Titular.DataNascimento)
        .Texto(QStringLiteral("documento"), Titular.Documento)
        .Objeto(QStringLiteral("telefone"), telefone)
        .Objeto(QStringLiteral("endereco"), endereco);
    KyJsonObjeto cartao;
    cartao.Numero(QStringLiteral("autorizadora"), CodigoAutorizadora(Cartao.Autorizadora))
        .Texto(QStringLiteral("codigo_seguranca"), Cartao.CodigoSeguranca)
        .Texto(QStringLiteral("data_expiracao"), Cartao.DataExpiracao)
        .Texto(QStringLiteral("numero"), Cartao.Numero)
        .Objeto(QStringLiteral("titular"), titular);
    KyJsonObjeto corpo;
    corpo.Objeto(QStringLiteral("alp"), alp).Objeto(QStringLiteral("cartao"), cartao);
    return corpo.Json();
}

bool LerErrosAnalise(const QByteArray& Corpo, QStringList& Erros)
{
    Erros.clear();
    QList<KyJsonMembro> membros;
    if (!KyJsonMembrosEmOrdem(Corpo, membros))
        return false;
    // The service wraps its named messages in "erros"; a bare object of messages reads the same.
    if (membros.size() == 1 && membros[0].Nome == QLatin1String("erros")) {
        // Both {"erros":{"numero":"x"}} and {"numero":"x"} give the single message "x". An "erros"
        // that is not an object, such as an array, returns false with Erros empty, while an empty
        // object returns true without messages.
        if (!membros[0].Valor.isObject())
            return false;
        // A copy is needed here: the next call refills membros, the very list that owns this text.
        const QByteArray dentro = membros[0].Texto;
        if (!KyJsonMembrosEmOrdem(dentro, membros))
            return false;
    }
    for (const KyJsonMembro& m : membros)
        Erros << analiseAntifraude::texto(m);
    return true;
}

// ---- The client

TClienteAntifraude::TClienteAntifraude() : FRede(std::make_unique<QNetworkAccessManager>()) {}

TClienteAntifraude::~TClienteAntifraude()
{
    FToken.fill('\0');
}

TRespostaAnalise TClienteAntifraude::Enviar(QByteArray& Corpo)
{
    using namespace analiseAntifraude;
    TPedidoHttps pedido;
    // The body is moved out of the caller's array, which is left empty. The guard below then
    // zeroes it on every way out, including the raises for a missing address or token.
    pedido.Corpo = std::move(Corpo);
    Corpo.clear();
    const auto limpar = qScopeGuard([&pedido] { pedido.Corpo.fill('\0'); });

    TConfigLocal& config = GetConfigLocal();
    const QString endereco = config.ServidorAntifraude().trimmed();
    if (endereco.isEmpty())
        RaiseError(SEnderecoNaoConfigurado);
    const QUrl url(endereco);
    if (!url.isValid() || url.scheme().compare(QLatin1String("https"), Qt::CaseInsensitive) != 0
        || url.host().isEmpty())
        RaiseError(SEnderecoNaoPermitido.arg(url.toDisplayString(QUrl::RemoveUserInfo | QUrl::RemovePath)));
    // Taken at the first request and kept for the later ones of the same dialog.
    if (FToken.isEmpty()) {
        QString token = config.AntifraudeToken().trimmed();
        FToken = token.toUtf8();
        sobrescrever(token);
    }
    if (FToken.isEmpty())
        RaiseError(STokenNaoConfigurado);
    QString arquivo;
    // arquivo returns the name of the configured authority file. A file that is named but yields
    // no certificate stops the request here; with no name the request goes on.
    pedido.Autoridades = CarregarAutoridadeHttps(config.AntifraudeCertificados(), arquivo);
    if (!arquivo.isEmpty() && pedido.Autoridades.isEmpty())
        RaiseError(SAutoridadeIlegivel.arg(arquivo));

    pedido.Url = url;
    pedido.Metodo = "POST";
    pedido.Cabecalhos = {
        {"Content-Type", "application/json; charset=utf-8"},
        {"Accept", "application/json"},
        {"Accept-Charset", "utf-8"},
        {"Accept-Encoding", "utf-8"},
        {"Connection", "Keep-Alive"},
        {SCabecalhoToken.toLatin1(), FToken},
    };
    // Card data may go on to the same service only, never elsewhere or in the clear.
    pedido.SeguirMesmaOrigem = true;
    pedido.TempoLimiteMs = TempoLimiteAnaliseMs;
    const TRespostaHttps r = ExecutarHttps(*FRede, pedido);
    pedido.Cabecalhos.last().second.fill('\0');

    // Status 0 means that no HTTP reply arrived, and Erro then holds the cause.
    if (r.Status == 0)
        RaiseError(SFalhaComunicacao.arg(r.Erro));
    // Tested before Sucesso, because a 302 is outside 200 to 299 and would otherwise be read as a
    // list of error messages.
    if (r.Redirecionamento())
        RaiseError(SRedirecionado.arg(r.Status));
    TRespostaAnalise resposta;
    resposta.HttpStatus = r.Status;
    if (resposta.Sucesso()) {
        const QJsonDocument json = QJsonDocument::fromJson(r.Corpo);
        if (!json.isObject())
            RaiseError(SRespostaInvalida);
        // A missing or non-string member becomes an empty string, and EnviarAnalise takes an empty
        // status as no answer.
        resposta.Status = json.object().value(QLatin1String("status")).toString();
        resposta.Mensagem = json.object().value(QLatin1String("mensagem")).toString();
        return resposta;
    }
    resposta.ErrosLegiveis = LerErrosAnalise(r.Corpo, resposta.Erros);
    return resposta;
}

// ---- The course of a validation

TValidacaoPagamento::TValidacaoPagamento(SqlConnection& Conexao, int Alp_Id) : FConexao(Conexao), FAlp_Id(Alp_Id) {}

void TValidacaoPagamento::ChamarSistemaTEF()
{
    // Set before the program is started, so that TEFExecutado is already true if the start raises.
    // Nothing resets it.
    FTEFExecutado = true;
    if (OnChamarTEF) {
        OnChamarTEF(FAlp_Id);
        return;
    }
    SistemaTEF::Executar(QStringLiteral("SistemaTEF"), PagamentoTEF::OperacaoConfirmacaoTelevenda(FAlp_Id),
                         analiseAntifraude::SAguardandoTEF);
}

TValidacaoPagamento::TResultado TValidacaoPagamento::Concluir(const TCartaoAnalise& Cartao,
                                                              const TTitularAnalise& Titular, bool Alterado)
{
    // Looked up again at each attempt and by the masked number, the same form in which
    // RegistrarTransacao stores it.
    const bool aprovada = VerificarTransacaoAprovada(FConexao, FAlp_Id, MascararNumeroCartao(Cartao.Numero));
    // The comparison covers all four card fields, so correcting just the security code is enough
    // to get a new analysis. An approved attempt skips this branch and goes on to the hand-off.
    if (!Alterado && FUltimoRespondido && Cartao == FUltimo && !aprovada) {
        WarningMsg(analiseAntifraude::SProblemaPagamento);
        return Permanecer;
    }
    if (aprovada) {
        ChamarSistemaTEF();
        return Fechar;
    }
    return EnviarAnalise(Cartao, Titular);
}

TValidacaoPagamento::TResultado TValidacaoPagamento::EnviarAnalise(const TCartaoAnalise& Cartao,
                                                                   const TTitularAnalise& Titular)
{
    using namespace analiseAntifraude;
    // The card is remembered before the request and marked as unanswered. If anything below
    // raises, the next Concluir does not take it for a refused card and may send it again.
    FUltimo = Cartao;
    FUltimoRespondido = false;
    // The attempt is recorded before the body is built, because the body carries its id as
    // transacao_id.
    FTransacao_Id = RegistrarTransacao(FConexao, FAlp_Id, MascararNumeroCartao(Cartao.Numero));
    QByteArray corpo = CorpoAnalise(FTransacao_Id, Cartao, Titular);
    TRespostaAnalise resposta;
    {
        // The inner block closes the wait window before a warning or the card-terminal program
        // appears, and also when Enviar raises.
        TKyWaitDlg espera;
        espera.Show(SValidando);
        resposta = FCliente.Enviar(corpo);
    }
    if (!resposta.Sucesso()) {
        // The service's own failure must not keep a paying client waiting.
        if (resposta.HttpStatus >= 500)
            ChamarSistemaTEF();
        // For a 503 with an unreadable body the hand-off has already run when this raises, so the
        // caller learns from TEFExecutado that the dialog is to close.
        if (!resposta.ErrosLegiveis)
            RaiseError(SErroIlegivel.arg(resposta.HttpStatus));
        for (const QString& erro : std::as_const(resposta.Erros)) {
            WarningMsg(erro);
            DM->LogArquivo(QStringLiteral("Aviso: "), erro + QStringLiteral("   ALP_Id: ") + QString::number(FAlp_Id));
        }
        // A 400 with messages shows them and keeps the dialog open for corrections; a 503 with
        // messages shows them and closes it. The flag also stays true from an earlier hand-off by
        // the same object.
        return FTEFExecutado ? Fechar : Permanecer;
    }
    // Without a status the attempt row is not updated and FUltimoRespondido stays false, so the
    // same data can be sent again.
    if (resposta.Status.isEmpty())
        return Permanecer;
    AtualizarTransacao(FConexao, FTransacao_Id, FAlp_Id, resposta.Status, resposta.Mensagem);
    FUltimoRespondido = true;
    // Five statuses lead to the hand-off and two show the refusal. Any other status is stored and
    // leaves the dialog open without a message; repeating the same unchanged card then shows the
    // refusal from Concluir, unless an approved attempt is found.
    static const QStringList seguem = {QStringLiteral("APA"), QStringLiteral("PAV"), QStringLiteral("ERR"),
                                       QStringLiteral("APQ"), QStringLiteral("NVO")};
    static const QStringList recusam = {QStringLiteral("RPA"), QStringLiteral("RPP")};
    if (seguem.contains(resposta.Status)) {
        ChamarSistemaTEF();
        return Fechar;
    }
    if (recusam.contains(resposta.Status))
        WarningMsg(SProblemaPagamento);
    return Permanecer;
}
