#include "AcoesDetalhe.h"

#include "DetalhePassagem.h"
#include "KyDBClient.h"
#include "KyMessages.h"
#include "KyQuery.h"
#include "SqlConnection.h"
#include "SqlTransaction.h"
#include "uParametro.h"

#include <QRegularExpression>
#include <QUrlQuery>

namespace detalhePassagem {

namespace {

// The BP-e consultation of each authority: the states it serves, its host parameter, whether it
// serves over TLS and its path.
struct TAutoridadeBPe {
    QStringList Estados;
    bool IgnorarCaixa;
    const char* Parametro;
    bool Tls;
    const char* Caminho;
};

const std::vector<TAutoridadeBPe>& Autoridades()
{
    static const std::vector<TAutoridadeBPe> a = {
        {{QStringLiteral("AC"), QStringLiteral("AL"), QStringLiteral("AM"), QStringLiteral("AP"), QStringLiteral("BA"),
          QStringLiteral("CE"), QStringLiteral("DF"), QStringLiteral("ES"), QStringLiteral("GO"), QStringLiteral("MA"),
          QStringLiteral("PA"), QStringLiteral("PB"), QStringLiteral("PE"), QStringLiteral("PI"), QStringLiteral("RJ"),
          QStringLiteral("RN"), QStringLiteral("RO"), QStringLiteral("RR"), QStringLiteral("RS"), QStringLiteral("SE"),
          QStringLiteral("TO")},
         true,
         "BPeHostSVRS",
         true,
         "/bpe/qrCode"},
        {{QStringLiteral("MS")}, false, "BPeHostMS", false, "/bpe/qrcode"},
        {{QStringLiteral("PR")}, false, "BPeHostPR", true, "/bpe/qrcode"},
        {{QStringLiteral("SP")}, false, "BPeHostSP", true, "/BPe/qrcode"},
        {{QStringLiteral("MT")}, false, "BPeHostMT", true, "/BPe/qrcode"},
        {{QStringLiteral("MG")}, false, "BPeHostMG", true, "/portalbpe/sistema/qrcode"},
    };
    return a;
}

const TAutoridadeBPe* AutoridadeDe(const QString& UF)
{
    for (const TAutoridadeBPe& a : Autoridades())
        if (a.Estados.contains(UF, a.IgnorarCaixa ? Qt::CaseInsensitive : Qt::CaseSensitive))
            return &a;
    return nullptr;
}

constexpr int kLarguraImpressao = 200;

} // namespace

QString HistoricoExclusaoDesconto(const TExclusaoDesconto& E, const QString& DataHoraServidor)
{
    return QStringList{QStringLiteral("Operação.....: Exclusão de desconto"),
                       QStringLiteral("Seccionamento: ") + E.Seccionamento_Codigo + QStringLiteral(" - ")
                           + E.Seccionamento_Nome,
                       QStringLiteral("Usuário......: ") + E.Usuario_Login + QStringLiteral(" - ") + E.Usuario_Nome,
                       QStringLiteral("Data e hora..: ") + DataHoraServidor + QStringLiteral(" (Servidor)"),
                       QStringLiteral("Número recibo: ") + QString::number(E.NumeroRecibo),
                       QStringLiteral("Tipo.........: ") + E.TipoDesconto,
                       QStringLiteral("Valor........: ") + E.Valor}
        .join(QStringLiteral("\r\n"));
}

void ExcluirDescontoPassagem(SqlConnection& Conexao, const TExclusaoDesconto& E,
                             const std::function<void(const QString& Texto)>& GravarHistorico)
{
    KyRetryOnDeadlock(Conexao, [&] {
        auto item = KyOpenQuery(
            Conexao, QStringLiteral("SELECT Id, DataCaixa FROM RoDaz.DescontoItem WHERE Id = :Id FOR UPDATE"),
            {{"Id", E.NumeroRecibo}});
        if (item->IsEmpty())
            RaiseError(SNenhumRegistro);
        if (!item->FieldByName("DataCaixa").IsNull())
            RaiseError(SVinculadoCaixa);
        // The cash date is tested again by the delete itself: a closing never loses an item it took.
        if (KyExecSQL(Conexao, QStringLiteral("DELETE FROM RoDaz.DescontoItem WHERE Id = :Id AND DataCaixa IS NULL"),
                      {{"Id", E.NumeroRecibo}})
            != 1)
            RaiseError(SVinculadoCaixa);
        const QString agora = DateTimeToStr(KyScalar(Conexao, QStringLiteral("SELECT CURRENT_TIMESTAMP")).toDateTime());
        GravarHistorico(HistoricoExclusaoDesconto(E, agora));
    });
}

std::unique_ptr<TKyZReadOnlyQuery> CupomDaPassagem(SqlConnection& Conexao, const TChavePassagem& Chave)
{
    const TChavePassagem c = TChavePassagem::De(Chave.Codigo, Chave.Modelo, Chave.Serie, Chave.Bilhete);
    return KyOpenQuery(Conexao, QStringLiteral(R"(
        SELECT CupomDesconto.Id, CupomDesconto.Cupom,
               CONCAT(Seccionamento.Codigo, ' - ', Seccionamento.Nome) AS Agencia, CupomDesconto.DataHoraRegistro,
               CupomDesconto.Percentagem, CupomDesconto.DescontoMaximoPermitido, CupomDesconto.DataVigenciaInicial,
               CupomDesconto.DataVigenciaFinal, CONCAT(Usuarios.IdUser, ' - ', IFNULL(Usuarios.Nome, '')) AS Usuario
          FROM RoDaz.MVDQA50 AS Passagem
          JOIN CupomDescontoItem ON CupomDescontoItem.MVDQA50_Id = Passagem.Id
          JOIN CupomDesconto ON CupomDesconto.Id = CupomDescontoItem.CupomDesconto_Id
          LEFT JOIN Seccionamento ON Seccionamento.Id = CupomDesconto.Seccionamento_Id
          LEFT JOIN Usuarios ON Usuarios.IdUser = CupomDesconto.Usuario_Id
         WHERE Passagem.Codigo = :Codigo AND Passagem.Modelo = :Modelo AND Passagem.Serie = :Serie
           AND Passagem.Bilhete = :Bilhete
         ORDER BY CupomDescontoItem.Id)"),
                       {{"Codigo", c.Codigo}, {"Modelo", c.Modelo}, {"Serie", c.Serie}, {"Bilhete", c.Bilhete}});
}

QString ParametroHostBPe(const QString& UF)
{
    const TAutoridadeBPe* a = AutoridadeDe(UF);
    return a ? QLatin1String(a->Parametro) : QString();
}

QUrl EnderecoConsultaBPe(TParametro& Parametros, const QString& Modelo, const QString& ChaveAcesso)
{
    const QString textoAmbiente = Parametros.AsString(SParametroAmbienteBPe).trimmed();
    bool ambienteOk = false;
    const int ambiente = textoAmbiente.toInt(&ambienteOk);
    const QString uf = Modelo.trimmed().mid(7, 2);
    const TAutoridadeBPe* a = AutoridadeDe(uf);
    if (!a)
        return {};
    if (!ambienteOk)
        RaiseError(QStringLiteral("O parâmetro \"BPeTipoAmbiente\" deve ser um número inteiro: %1").arg(textoAmbiente));
    const QString chave = ChaveAcesso.trimmed();
    if (!QRegularExpression(QStringLiteral("^[0-9]{44}$")).match(chave).hasMatch())
        RaiseError(QStringLiteral("A chave de acesso do BP-e deve ter 44 dígitos: %1").arg(chave));
    const QString host = Parametros.AsString(QLatin1String(a->Parametro)).trimmed();
    QUrl url;
    url.setScheme(a->Tls ? QStringLiteral("https") : QStringLiteral("http"));
    url.setHost(host, QUrl::StrictMode);
    url.setPath(QLatin1String(a->Caminho));
    if (host.isEmpty() || !url.isValid() || url.host().isEmpty())
        RaiseError(QStringLiteral("Endereço de consulta do BP-e não configurado para %1: %2")
                       .arg(uf, QLatin1String(a->Parametro)));
    QUrlQuery q;
    q.addQueryItem(QStringLiteral("chBPe"), chave);
    q.addQueryItem(QStringLiteral("tpAmb"), QString::number(ambiente));
    url.setQuery(q);
    return url;
}

QUrl LinkPDFNFSe(const QString& Link)
{
    const QUrl url(Link.trimmed(), QUrl::StrictMode);
    const QString esquema = url.scheme().toLower();
    if (!url.isValid() || url.host().isEmpty()
        || (esquema != QStringLiteral("http") && esquema != QStringLiteral("https")))
        RaiseError(QStringLiteral("O link do PDF da NFS-e não é um endereço da internet: %1").arg(Link));
    return url;
}

void MontarImpressaoDetalhe(DataSet& Passagem, const QString& Historico, DataSet* Descontos,
                            TKyClientDataSet& Impressao)
{
    if (Impressao.Active())
        Impressao.Close();
    Impressao.FieldDefs().Clear();
    for (int i = 0; i < Passagem.FieldCount(); ++i) {
        const Field& f = Passagem.FieldAt(i);
        Impressao.FieldDefs().Add(QStringLiteral("Passagem_") + f.FieldName(), f.DataType(), f.Size());
    }
    // Wider than the layout's 60 characters, so that the 65-dash rules and long history lines
    // reach the layout whole.
    Impressao.FieldDefs().Add(QStringLiteral("Historico"), ftString, kLarguraImpressao);
    Impressao.FieldDefs().Add(QStringLiteral("Desconto"), ftString, kLarguraImpressao);
    Impressao.CreateDataSet();

    QStringList historico = Historico.split(QLatin1Char('\n'));
    for (QString& l : historico)
        if (l.endsWith(QLatin1Char('\r')))
            l.chop(1);
    if (!historico.isEmpty() && historico.last().isEmpty())
        historico.removeLast();
    QStringList descontos;
    if (Descontos && Descontos->Active()) {
        bool primeiro = true;
        for (Descontos->First(); !Descontos->Eof(); Descontos->Next()) {
            if (!primeiro)
                descontos << QString(65, QLatin1Char('-'));
            primeiro = false;
            for (int i = 0; i < Descontos->FieldCount(); ++i) {
                const Field& f = Descontos->FieldAt(i);
                if (f.Visible())
                    descontos << LinhaBloco(f.DisplayLabel(), f.DisplayText());
            }
        }
        Descontos->First();
    }
    const int linhas = std::max<int>({1, int(historico.size()), int(descontos.size())});
    for (int r = 0; r < linhas; ++r) {
        Impressao.Append();
        for (int i = 0; i < Passagem.FieldCount(); ++i) {
            const Field& f = Passagem.FieldAt(i);
            Impressao.ForceValue(QStringLiteral("Passagem_") + f.FieldName(), f.Value());
        }
        if (r < historico.size())
            Impressao.ForceValue(QStringLiteral("Historico"), historico[r].left(kLarguraImpressao));
        if (r < descontos.size())
            Impressao.ForceValue(QStringLiteral("Desconto"), descontos[r].left(kLarguraImpressao));
        Impressao.Post();
    }
    Impressao.First();
}

} // namespace detalhePassagem
