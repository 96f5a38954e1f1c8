// Stands in for the NFS-e issuing service's web API: HTTPS on 127.0.0.1 with the certificate given,
// under the path /v1/empresas, every request carrying the header "Authorization" with the account's
// value (read on standard input, so it shows in no process list, and never printed):
//
//   GET    /v1/empresas?pageNumber=&pageSize=...       the companies by trade name, a page of them
//   POST   /v1/empresas                                create ("id" null) or update a company
//   GET    /v1/empresas/<id>                           one company
//   POST   /v1/empresas/<id>/certificadoDigital        multipart: file part "arquivo", field "senha"
//   POST   /v1/empresas/<id>/nfes                      a test NFS-e, authorised at once
//   GET    /v1/empresas/<id>/nfes/<nfe>                its status, dates and links
//   DELETE /v1/empresas/<id>/nfes/<nfe>                its cancellation
//   GET    /v1/empresas/<id>/nfes/<nfe>/pdf            its PDF
//
// The companies, the certificates' fingerprints (never their passwords) and the NFS-e are kept in the
// data file across restarts. Without the authorization the answer is 401; anything else is 404.
//
//   ky-nfse --porta=<n> --certificado=<crt> --chave=<key> --dados=<arquivo.json>  < autorização

#include "OsFile.h"
#include "ServidorHttpsLocal.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDateTime>
#include <QFile>
#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QTcpSocket>
#include <QUrl>
#include <QUrlQuery>
#include <QUuid>

#include <algorithm>
#include <cstdio>

namespace {

// The parts of a multipart body by their field names.
QHash<QByteArray, QByteArray> partes(const QByteArray& corpo, const QByteArray& tipo)
{
    // A later part with the same field name replaces the earlier one, and a body cut short gives
    // just the parts that were closed.
    QHash<QByteArray, QByteArray> r;
    // Without a boundary the result is empty, which certificado answers with 400 because both of
    // its fields are then missing.
    const qsizetype i = tipo.indexOf("boundary=");
    if (i < 0)
        return r;
    // The boundary is all that follows the nine characters of "boundary=", so it has to be the
    // header's last parameter and stand without quotes. In the body it appears with "--" in front.
    const QByteArray fronteira = "--" + tipo.mid(i + 9).trimmed();
    qsizetype pos = corpo.indexOf(fronteira);
    while (pos >= 0) {
        // The 2 skips the line break after the delimiter. After the closing delimiter it skips the
        // final "--" instead, no further delimiter is found and the loop ends.
        const qsizetype inicio = pos + fronteira.size() + 2;
        // The line break before a delimiter belongs to the delimiter, so it is searched for
        // together with it. Otherwise two extra bytes would end up in the file and change its
        // hash.
        const qsizetype fim = corpo.indexOf("\r\n" + fronteira, inicio);
        if (fim < 0)
            break;
        const QByteArray parte = corpo.mid(inicio, fim - inicio);
        const qsizetype corte = parte.indexOf("\r\n\r\n");
        if (corte > 0) {
            // The first match counts, and "filename=" also contains "name=", so the field's name
            // has to come before the file's name in the part's header.
            static const QRegularExpression nome(QStringLiteral("name=\"([^\"]*)\""));
            const QRegularExpressionMatch m = nome.match(QString::fromUtf8(parte.left(corte)));
            if (m.hasMatch())
                r.insert(m.captured(1).toUtf8(), parte.mid(corte + 4));
        }
        // Leaves pos on the delimiter that closed this part, since the same delimiter opens the
        // next one.
        pos = fim + 2;
    }
    return r;
}

// A one-page PDF that says which test NFS-e it is.
QByteArray pdf(const QString& texto)
{
    // The text goes into a PDF string in parentheses without escaping, so it must hold no
    // parenthesis or backslash. The caller passes fixed words and the id of a stored note.
    QByteArray conteudo = "BT /F1 14 Tf 72 760 Td (" + texto.toLatin1() + ") Tj ET";
    // The order is fixed: element i becomes object i + 1, and references such as "4 0 R" in the
    // texts count on it. An object inserted in the middle would shift them.
    QList<QByteArray> objetos = {
        "<< /Type /Catalog /Pages 2 0 R >>",
        "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
        "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 595 842] /Contents 4 0 R /Resources << /Font << /F1 5 0 R >> >> "
        ">>",
        "<< /Length " + QByteArray::number(conteudo.size()) + " >>\nstream\n" + conteudo + "\nendstream",
        "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>",
    };
    QByteArray r = "%PDF-1.4\n";
    QList<qsizetype> posicoes;
    for (qsizetype i = 0; i < objetos.size(); ++i) {
        // The offset is taken before the object is appended, because the cross-reference table
        // must point at the first byte of its "n 0 obj". The first is 9, the length of the
        // "%PDF-1.4" line.
        posicoes << r.size();
        r += QByteArray::number(i + 1) + " 0 obj\n" + objetos[i] + "\nendobj\n";
    }
    const qsizetype xref = r.size();
    // The table counts one entry more than there are objects, as entry 0 is the head of the free
    // list: five objects give "0 6".
    r += "xref\n0 " + QByteArray::number(objetos.size() + 1) + "\n0000000000 65535 f \n";
    // Each entry must be exactly 20 bytes, hence the padding to ten digits and the blank before
    // the line break: 9 becomes "0000000009 00000 n ".
    for (qsizetype p : posicoes)
        r += QByteArray::number(p).rightJustified(10, '0') + " 00000 n \n";
    r += "trailer\n<< /Size " + QByteArray::number(objetos.size() + 1) + " /Root 1 0 R >>\nstartxref\n"
         + QByteArray::number(xref) + "\n%%EOF\n";
    return r;
}

// Local time with a blank between date and time, used for a company's creation. The dates of the
// notes are written in ISO form, with a "T".
QString agora()
{
    return QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
}

// Gathers each connection's bytes into a request, checks and routes it, and answers from one JSON
// document held in memory. JSON values are copies, so a handler changes its copy of a company,
// puts it back with guardarEmpresa and saves with gravar before it reports success. It is a
// QObject so that the socket connections end with it.
class Servico : public QObject {
public:
    // Keeps a reference to the server, which must outlive this object. A missing or unparsable
    // data file leaves the state empty, that is, with no companies.
    Servico(const ServidorHttpsLocal& servidor, QString dados) : m_servidor(servidor), m_dados(std::move(dados))
    {
        QFile f(m_dados);
        if (f.open(QIODevice::ReadOnly))
            m_estado = QJsonDocument::fromJson(f.readAll()).object();
    }

    // A request may arrive in several pieces, so each readyRead adds to the socket's buffer and
    // returns until header and body are complete.
    void atender(QTcpSocket* s)
    {
        connect(s, &QTcpSocket::readyRead, this, [this, s] {
            QByteArray& dados = m_pendentes[s];
            dados += s->readAll();
            const qsizetype fim = dados.indexOf("\r\n\r\n");
            if (fim < 0) {
                // Limits what is held for a header that never reaches its blank line.
                if (dados.size() > 65536)
                    ServidorHttpsLocal::fechar(s, 400, "{}");
                return;
            }
            const ServidorHttpsLocal::Pedido pedido = ServidorHttpsLocal::lerPedido(dados.left(fim));
            // A missing or non-numeric length gives 0, so a GET without the header counts as
            // complete with an empty body.
            const qsizetype tamanho = pedido.cabecalhos.value("content-length").toLongLong();
            // Certificates are small; a body this large is no request of the screens'.
            if (tamanho < 0 || tamanho > 8 * 1024 * 1024) {
                m_pendentes.remove(s);
                m_servidor.responder(s, pedido, 400, "{}");
                return;
            }
            // The 4 is the blank line after the header. With the header ending at 200 and a body
            // of 50, the request is complete at 254 bytes.
            if (dados.size() < fim + 4 + tamanho)
                return;
            // The body is copied out before the entry is removed, because dados refers to the
            // buffer inside the hash and is not valid afterwards.
            const QByteArray corpo = dados.mid(fim + 4, tamanho);
            m_pendentes.remove(s);
            responder(s, pedido, corpo);
        });
    }

private:
    QJsonObject empresas() const { return m_estado.value(QStringLiteral("empresas")).toObject(); }

    // Writes the whole state each time. The callers have already changed it in memory, so after a
    // failed write the answer is 500 but the change stays and goes out with the next successful
    // one.
    bool gravar()
    {
        QString erro;
        return osWriteFile(m_dados, QJsonDocument(m_estado).toJson(), erro);
    }

    // Adds the company or replaces the stored one entirely, so e must carry all its fields,
    // including the certificate and the notes. Nothing reaches the disk until gravar.
    void guardarEmpresa(const QString& id, const QJsonObject& e)
    {
        QJsonObject todas = empresas();
        todas.insert(id, e);
        m_estado.insert(QStringLiteral("empresas"), todas);
    }

    void json(QTcpSocket* s, const ServidorHttpsLocal::Pedido& p, int status, const QJsonObject& o)
    {
        m_servidor.responder(s, p, status, QJsonDocument(o).toJson(QJsonDocument::Compact));
    }

    void responder(QTcpSocket* s, const ServidorHttpsLocal::Pedido& p, const QByteArray& corpo)
    {
        // Checked before the path is looked at, so a request without the right value gets the same
        // 401 whether or not the company exists.
        if (!ServidorHttpsLocal::iguais(p.cabecalhos.value("authorization"), m_servidor.token())) {
            json(s, p, 401, {{QStringLiteral("erro"), QStringLiteral("não autorizado")}});
            return;
        }
        // The path is decoded before it is split, so an encoded slash separates segments too.
        // Empty segments are dropped, which makes a trailing slash harmless.
        const QUrl url(QString::fromLatin1(p.caminho));
        QStringList segmentos = url.path(QUrl::FullyDecoded).split(QLatin1Char('/'), Qt::SkipEmptyParts);
        if (segmentos.size() < 2 || segmentos[0] != QLatin1String("v1") || segmentos[1] != QLatin1String("empresas")) {
            json(s, p, 404, {{QStringLiteral("erro"), QStringLiteral("não encontrado")}});
            return;
        }
        // Leaves what follows the fixed prefix: "/v1/empresas/A/nfes/b" becomes "A", "nfes", "b".
        segmentos = segmentos.mid(2);
        const QByteArray& m = p.metodo;
        if (segmentos.isEmpty() && m == "GET")
            return listar(s, p, QUrlQuery(url));
        if (segmentos.isEmpty() && m == "POST")
            return cadastrar(s, p, corpo);
        // Empty when another method is used on the collection itself; no company is found under it
        // and the answer is 404.
        const QString id = segmentos.value(0);
        QJsonObject e = empresas().value(id).toObject();
        if (e.isEmpty())
            return json(s, p, 404, {{QStringLiteral("erro"), QStringLiteral("empresa não encontrada")}});
        if (segmentos.size() == 1 && m == "GET")
            return json(s, p, 200,
                        {{QStringLiteral("id"), id},
                         {QStringLiteral("cnpj"), e.value(QStringLiteral("cnpj"))},
                         {QStringLiteral("razaoSocial"), e.value(QStringLiteral("razaoSocial"))},
                         {QStringLiteral("status"), e.value(QStringLiteral("status"))},
                         {QStringLiteral("dataCriacao"), e.value(QStringLiteral("dataCriacao"))}});
        if (segmentos.size() == 2 && segmentos[1] == QLatin1String("certificadoDigital") && m == "POST")
            return certificado(s, p, id, e, corpo);
        // The method is left to nfse, which gets what follows "nfes": nothing, a note's id, or the
        // id and "pdf".
        if (segmentos.size() >= 2 && segmentos[1] == QLatin1String("nfes"))
            return nfse(s, p, id, e, segmentos.mid(2));
        json(s, p, 404, {{QStringLiteral("erro"), QStringLiteral("não encontrado")}});
    }

    void listar(QTcpSocket* s, const ServidorHttpsLocal::Pedido& p, const QUrlQuery& q)
    {
        // Pages count from 0. A missing number gives page 0 and a missing size gives pages of one
        // company, since both read as 0 before the limits apply.
        const int pagina = std::max(0, q.queryItemValue(QStringLiteral("pageNumber")).toInt());
        const int tamanho = std::clamp(q.queryItemValue(QStringLiteral("pageSize")).toInt(), 1, 1000);
        QList<QJsonObject> todas;
        const QJsonObject mapa = empresas();
        for (auto i = mapa.begin(); i != mapa.end(); ++i) {
            QJsonObject e = i.value().toObject();
            // The certificate's data and the notes are internal to the store and stay out of the
            // list.
            e.remove(QStringLiteral("certificado"));
            e.remove(QStringLiteral("nfes"));
            todas << e;
        }
        std::sort(todas.begin(), todas.end(), [](const QJsonObject& a, const QJsonObject& b) {
            return a.value(QStringLiteral("nomeFantasia")).toString()
                   < b.value(QStringLiteral("nomeFantasia")).toString();
        });
        QJsonArray dados;
        // Page 2 of size 10 starts at index 20. The product is computed in the wider type so that
        // a huge page number does not overflow int; a page past the end is empty, still with the
        // full total.
        for (qsizetype k = qsizetype(pagina) * tamanho; k < todas.size() && dados.size() < tamanho; ++k)
            dados.append(todas[k]);
        json(s, p, 200, {{QStringLiteral("totalRecords"), int(todas.size())}, {QStringLiteral("data"), dados}});
    }

    void cadastrar(QTcpSocket* s, const ServidorHttpsLocal::Pedido& p, const QByteArray& corpo)
    {
        const QJsonDocument d = QJsonDocument::fromJson(corpo);
        if (!d.isObject() || d.object().value(QStringLiteral("cnpj")).toString().isEmpty())
            return json(s, p, 400, {{QStringLiteral("erro"), QStringLiteral("documento da empresa inválido")}});
        // The request's document becomes the company, so a field it omits is lost on an update.
        // The fields this service manages are then set again from the stored company.
        QJsonObject e = d.object();
        // A null or missing id reads as an empty string and means a new company.
        QString id = e.value(QStringLiteral("id")).toString();
        QJsonObject antes;
        if (id.isEmpty()) {
            id = QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper();
        } else {
            antes = empresas().value(id).toObject();
            if (antes.isEmpty())
                return json(s, p, 404, {{QStringLiteral("erro"), QStringLiteral("empresa não encontrada")}});
        }
        e.insert(QStringLiteral("id"), id);
        // Whatever status the request sent is overwritten: the stored one stays, and the default
        // serves when there is none, as for a new company.
        e.insert(QStringLiteral("status"),
                 antes.value(QStringLiteral("status")).toString(QStringLiteral("Habilitada")));
        e.insert(QStringLiteral("dataCriacao"), antes.value(QStringLiteral("dataCriacao")).toString(agora()));
        // These settings also come from the store and not from the request; the zeros and empty
        // texts apply when the company has none yet.
        for (const char* ambiente : {"configuracoesNFSeHomologacao", "configuracoesNFSeProducao"})
            e.insert(QLatin1String(ambiente),
                     antes.value(QLatin1String(ambiente))
                         .toObject(QJsonObject{{QStringLiteral("sequencialNFe"), 0},
                                               {QStringLiteral("serieNFe"), QString()},
                                               {QStringLiteral("sequencialLoteNFe"), 0},
                                               {QStringLiteral("usuarioAcessoProvedor"), QString()},
                                               {QStringLiteral("tokenAcessoProvedor"), QString()}}));
        // The list does not show these two, so a client that sends back what it read would lack
        // them. Without this copy an update would drop the company's certificate and notes.
        for (const char* guardado : {"certificado", "nfes"})
            if (antes.contains(QLatin1String(guardado)))
                e.insert(QLatin1String(guardado), antes.value(QLatin1String(guardado)));
        guardarEmpresa(id, e);
        if (!gravar())
            return json(s, p, 500, {{QStringLiteral("erro"), QStringLiteral("os dados não puderam ser gravados")}});
        json(s, p, 200, {{QStringLiteral("empresaId"), id}});
    }

    void certificado(QTcpSocket* s, const ServidorHttpsLocal::Pedido& p, const QString& id, QJsonObject e,
                     const QByteArray& corpo)
    {
        const QHash<QByteArray, QByteArray> campos = partes(corpo, p.cabecalhos.value("content-type"));
        // The password is only required to be present; it is neither tried on the file nor stored.
        if (campos.value("arquivo").isEmpty() || campos.value("senha").isEmpty())
            return json(s, p, 400,
                        {{QStringLiteral("erro"), QStringLiteral("informe o arquivo do certificado e sua senha")}});
        // The expiry is one year from today and is not read from the certificate.
        const QString vencimento = QDate::currentDate().addYears(1).toString(Qt::ISODate);
        e.insert(
            QStringLiteral("certificado"),
            QJsonObject{{QStringLiteral("sha256"),
                         QString::fromLatin1(
                             QCryptographicHash::hash(campos.value("arquivo"), QCryptographicHash::Sha256).toHex())},
                        {QStringLiteral("tamanho"), int(campos.value("arquivo").size())},
                        {QStringLiteral("dataVencimento"), vencimento}});
        guardarEmpresa(id, e);
        if (!gravar())
            return json(s, p, 500, {{QStringLiteral("erro"), QStringLiteral("os dados não puderam ser gravados")}});
        json(s, p, 200,
             {{QStringLiteral("nome"), e.value(QStringLiteral("razaoSocial"))},
              {QStringLiteral("dataVencimento"), vencimento}});
    }

    void nfse(QTcpSocket* s, const ServidorHttpsLocal::Pedido& p, const QString& id, QJsonObject e,
              const QStringList& resto)
    {
        QJsonObject notas = e.value(QStringLiteral("nfes")).toObject();
        if (resto.isEmpty() && p.metodo == "POST") {
            // The first 16 of the UUID's 32 hexadecimal digits, in lower case because lookups
            // convert the requested id to lower case.
            const QString nfe = QUuid::createUuid().toString(QUuid::Id128).left(16).toLower();
            // The id and the note go into one arg call, which fills both places in a single pass.
            // In chained calls a percent sign in the encoded id could be taken for a place to
            // fill.
            const QString base = QStringLiteral("https://127.0.0.1:%1/v1/empresas/%2/nfes/%3")
                                     .arg(m_servidor.porta())
                                     .arg(QString::fromLatin1(QUrl::toPercentEncoding(id)), nfe);
            notas.insert(nfe, QJsonObject{{QStringLiteral("status"), QStringLiteral("Autorizada")},
                                          {QStringLiteral("motivoStatus"), QStringLiteral("Autorizada em homologação")},
                                          {QStringLiteral("dataAutorizacao"),
                                           QDateTime::currentDateTime().toString(Qt::ISODate)},
                                          {QStringLiteral("linkDownloadPDF"), base + QStringLiteral("/pdf")},
                                          {QStringLiteral("linkDownloadXML"), base + QStringLiteral("/xml")}});
            e.insert(QStringLiteral("nfes"), notas);
            guardarEmpresa(id, e);
            if (!gravar())
                return json(s, p, 500, {{QStringLiteral("erro"), QStringLiteral("os dados não puderam ser gravados")}});
            return json(s, p, 200, {{QStringLiteral("nfeId"), nfe}});
        }
        // Empty when a method other than POST is used on the list of notes, which then ends in the
        // 404 below.
        const QString nfe = resto.value(0).toLower();
        QJsonObject nota = notas.value(nfe).toObject();
        if (nota.isEmpty())
            return json(s, p, 404, {{QStringLiteral("erro"), QStringLiteral("NFS-e não encontrada")}});
        if (resto.size() == 1 && p.metodo == "GET")
            return json(s, p, 200, nota);
        // The note is marked and kept, so its status and PDF can still be fetched. Cancelling it
        // again just renews the change date.
        if (resto.size() == 1 && p.metodo == "DELETE") {
            nota.insert(QStringLiteral("status"), QStringLiteral("Cancelada"));
            nota.insert(QStringLiteral("dataUltimaAlteracao"), QDateTime::currentDateTime().toString(Qt::ISODate));
            // Each level is a copy, so the change is carried outwards: note, notes, company,
            // state.
            notas.insert(nfe, nota);
            e.insert(QStringLiteral("nfes"), notas);
            guardarEmpresa(id, e);
            if (!gravar())
                return json(s, p, 500, {{QStringLiteral("erro"), QStringLiteral("os dados não puderam ser gravados")}});
            return json(s, p, 200, {});
        }
        if (resto.size() == 2 && resto[1] == QLatin1String("pdf") && p.metodo == "GET")
            return m_servidor.responder(s, p, 200, pdf(QStringLiteral("NFS-e de homologacao ") + nfe.toUpper()),
                                        "application/pdf");
        json(s, p, 404, {{QStringLiteral("erro"), QStringLiteral("não encontrado")}});
    }

    const ServidorHttpsLocal& m_servidor;
    QString m_dados;
    // The data file's content: "empresas" maps each id to its company, which may hold
    // "certificado" and "nfes", the latter mapping each note's id to the note.
    QJsonObject m_estado;
    // Bytes received on each socket that do not yet make a complete request.
    QHash<QTcpSocket*, QByteArray> m_pendentes;
};

} // namespace

// Exits with 2 for wrong options or a failed preparation and with 3 when it cannot listen. The
// data file is read after the preparation and before the first connection is accepted.
int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments().mid(1);
    ServidorHttpsLocal servidor(QStringLiteral("ky-nfse"));
    const QString dados = ServidorHttpsLocal::opcao(args, "dados");
    if (!servidor.lerOpcoes(args) || dados.isEmpty()) {
        std::fputs("uso: ky-nfse --porta=<n> --certificado=<crt> --chave=<key> --dados=<arquivo.json>  < autorização\n",
                   stderr);
        return 2;
    }
    if (!servidor.preparar())
        return 2;
    // Declared after the server it refers to, so it is destroyed first. The connection callback
    // holds it by reference, and both live until the event loop returns.
    Servico servico(servidor, dados);
    if (!servidor.ouvir(&servico, [&servico](QTcpSocket* s) { servico.atender(s); }))
        return 3;
    servidor.escrever(QStringLiteral("ouvindo em https://127.0.0.1:%1/v1/empresas").arg(servidor.porta()));
    return app.exec();
}
