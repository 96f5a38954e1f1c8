/*
 * Writes one bank remittance file for a list of titles and records it in the database as one unit.
 * GravarRemessa checks the list, then runs a round that locks the titles and the beneficiary's
 * last file row, lets the writer of the chosen layout build the lines, marks the titles, inserts
 * the file row and puts the file in place before the commit. When the commit fails, the file is
 * taken back, or kept with a warning if the outcome can't be told. The round may run more than
 * once, so it rebuilds its results from the start.
 */
#include "GravacaoRemessa.h"
#include "LeiauteRemessa.h"
#include "NumerosBoleto.h"
#include "RegistroFixo.h"

#include "DateTime.h"
#include "Exception.h"
#include "KyQuery.h"
#include "KyStrUtils.h"
#include "KyValidation.h"
#include "OsFile.h"
#include "uParametro.h"

#include <QDir>
#include <QHash>

#include <memory>

namespace {

const QString SNenhumRegistro = QStringLiteral("Nenhum registro disponível para esta operação.");

// The message needs a %1 for the title's number. Not returning lets callers go on without an else,
// as with the iterator that is used right after the check for a missing title.
[[noreturn]] void recusar(const QString& Mensagem, const TTituloRemessa& Titulo)
{
    throw Exception(Mensagem.arg(Titulo.Numero));
}

QString prefixo(TLeiauteRemessa Leiaute)
{
    return Leiaute == TLeiauteRemessa::Cnab400 ? QStringLiteral("CNAB400Credisis") : QStringLiteral("CNAB240Sicoob");
}

// The title's remittance marks as the database holds them now, under the title's lock.
struct TMarcas {
    bool Enviado = false;
    bool CancelamentoEnviado = false;
    TNumerosBoleto Numeros;
};

QHash<int, TMarcas> travarTitulos(SqlConnection& Conexao, const QList<TTituloRemessa>& Titulos)
{
    // In ascending order, a thousand at a time: two runs lock shared titles in the same order.
    QList<int> ordem;
    for (const TTituloRemessa& t : Titulos)
        ordem << t.Id;
    std::sort(ordem.begin(), ordem.end());
    QList<Variant> ids;
    for (int id : ordem)
        ids << Variant(id);
    // An Id that the table no longer has gets no entry, which is how GravarRemessa finds out that
    // a title is gone.
    QHash<int, TMarcas> marcas;
    for (qsizetype i = 0; i < ids.size(); i += 1000) {
        SqlBinds binds;
        const auto q =
            KyOpenQuery(Conexao,
                        QStringLiteral("SELECT Id, EnviadoRemessa, EnviadoRemessaCancel, NossoNumero,"
                                       " CodigoBarras, LinhaDigitavel FROM ContaReceber WHERE Id IN (")
                            + KyBindList("Id", ids.mid(i, 1000), binds) + QStringLiteral(") ORDER BY Id FOR UPDATE"),
                        binds);
        const Field& id = q->FieldAt(0);
        const Field& enviado = q->FieldAt(1);
        const Field& cancelamento = q->FieldAt(2);
        const Field& nosso = q->FieldAt(3);
        const Field& barras = q->FieldAt(4);
        const Field& linha = q->FieldAt(5);
        for (q->First(); !q->Eof(); q->Next())
            marcas.insert(id.AsInteger(),
                          {enviado.AsInteger() != 0,
                           cancelamento.AsInteger() != 0,
                           {nosso.AsString().trimmed(), barras.AsString().trimmed(), linha.AsString().trimmed()}});
    }
    return marcas;
}

// With no earlier file Existe stays false and the other members mean nothing; numbering then
// starts at 1.
struct TUltimoArquivo {
    bool Existe = false;
    int NumSequencial = 0;
    QString ArquivoNome;
    QDate DataGravacao;
};

// The beneficiary's last file, its rows locked so that a second workstation waits for this run.
TUltimoArquivo ultimoArquivo(SqlConnection& Conexao, const QString& Beneficiario)
{
    // Several files can share a day, so the highest NumSequencial decides among the rows of the
    // latest date.
    const auto q = KyOpenQuery(Conexao, QStringLiteral(R"(
        SELECT NumSequencial, ArquivoNome, DataGravacao FROM RemessaBancaria
         WHERE Tipo = :Tipo AND Banco = :Banco AND Beneficiario = :Beneficiario
         ORDER BY DataGravacao DESC, NumSequencial DESC LIMIT 1 FOR UPDATE)"),
                               {{"Tipo", TipoRemessaBoleto}, {"Banco", SBancoRemessa}, {"Beneficiario", Beneficiario}});
    TUltimoArquivo u;
    if (q->IsEmpty())
        return u;
    u.Existe = true;
    u.NumSequencial = q->FieldByName(QStringLiteral("NumSequencial")).AsInteger();
    u.ArquivoNome = q->FieldByName(QStringLiteral("ArquivoNome")).AsString();
    u.DataGravacao = q->FieldByName(QStringLiteral("DataGravacao")).AsDateTime().toQDate();
    return u;
}

// The mark set on those titles, a thousand at a time.
void marcar(SqlConnection& Conexao, const QString& Marca, const QList<Variant>& Ids)
{
    // Marca is a column name, which can't be a bind, so it is put into the text; the callers pass
    // fixed names. 2500 ids go out as 1000, 1000 and 500, and an empty list runs no statement,
    // which avoids an empty IN ().
    for (qsizetype i = 0; i < Ids.size(); i += 1000) {
        SqlBinds binds;
        KyExecSQL(Conexao,
                  QStringLiteral("UPDATE ContaReceber SET %1 = 1 WHERE Id IN (").arg(Marca)
                      + KyBindList("Id", Ids.mid(i, 1000), binds) + QLatin1Char(')'),
                  binds);
    }
}

// A title of a cancelled contract or invoice that the bank never received needs no file line.
bool soMarcarCancelamento(const TTituloRemessa& Titulo, const TMarcas& Marcas)
{
    // Enviado comes from the locked row, not from the list passed in: a cancelled title already
    // sent still needs its write-off line, while one never sent is just marked.
    return Titulo.TemCancelamento && !Marcas.Enviado;
}

// What each layout writes: its file name's letters, its header and trailer lines, and the lines
// of one title; the run around them (locks, numbering, marks, the file row) is the same.
class TEscritorRemessa {
public:
    virtual ~TEscritorRemessa() = default;
    // Has to be two letters: GravarRemessa finds the day's counter at a fixed position of the
    // stored file name, after these and the four digits of day and month.
    virtual QString Sigla() const = 0;
    virtual void Cabecalho(QStringList& Linhas, const TArquivoRemessa& Dados) const = 0;
    // The lines of the title, the file's Registro-th; false when the writer marked the title as sent
    // itself, with the numbers it registered.
    virtual bool Titulo(QStringList& Linhas, const TArquivoRemessa& Dados, const TTituloRemessa& Titulo,
                        const TMarcas& Marcas, int Registro) const = 0;
    virtual void Rodape(QStringList& Linhas, int Registros) const = 0;
};

// The credit cooperative's CNAB 400: lines counted through the file, a write-off as occurrence "03".
class TEscritorCnab400 : public TEscritorRemessa {
public:
    QString Sigla() const override { return QStringLiteral("CC"); }
    void Cabecalho(QStringList& Linhas, const TArquivoRemessa& Dados) const override
    {
        Linhas << cnab400::Header(Dados);
    }
    bool Titulo(QStringList& Linhas, const TArquivoRemessa& Dados, const TTituloRemessa& Titulo, const TMarcas&,
                int) const override
    {
        Linhas << cnab400::Detalhe(Dados, Titulo, Titulo.TemCancelamento ? QStringLiteral("03") : QStringLiteral("01"),
                                   int(Linhas.size()) + 1);
        return true;
    }
    void Rodape(QStringList& Linhas, int) const override { Linhas << cnab400::Trailer(int(Linhas.size()) + 1); }
};

// The cooperative bank's CNAB 240: segments P and Q of each title in one batch; a new slip takes its
// numbers from the counter, a write-off names the slip by those the bank registered.
class TEscritorCnab240 : public TEscritorRemessa {
public:
    TEscritorCnab240(SqlConnection& Conexao, const TBeneficiarioRemessa& Beneficiario)
        : FConexao(Conexao), FChaveContador(Beneficiario.ChaveContador),
          FBoleto(Beneficiario.Agencia, Beneficiario.Codigo)
    {
    }
    QString Sigla() const override { return QStringLiteral("CS"); }
    void Cabecalho(QStringList& Linhas, const TArquivoRemessa& Dados) const override
    {
        Linhas << cnab240::HeaderArquivo(Dados) << cnab240::HeaderLote(Dados);
    }
    bool Titulo(QStringList& Linhas, const TArquivoRemessa& Dados, const TTituloRemessa& Titulo, const TMarcas& Marcas,
                int Registro) const override
    {
        // A write-off reuses the numbers stored when the slip was sent. Drawing new ones would
        // name a slip that the bank doesn't know, so a title without a number is refused.
        if (Titulo.TemCancelamento) {
            if (Marcas.Numeros.NossoNumero.isEmpty())
                recusar(QStringLiteral("O título %1 não possui nosso número para o pedido de baixa!"), Titulo);
            Linhas << cnab240::SegmentoP(Dados, Titulo, Marcas.Numeros, QStringLiteral("02"), Registro)
                   << cnab240::SegmentoQ(Titulo, Registro);
            return true;
        }
        const TNumerosBoleto n = FBoleto.Emitir(FConexao, FChaveContador, Titulo.DataVencimento, Titulo.Valor);
        Linhas << cnab240::SegmentoP(Dados, Titulo, n, QStringLiteral("01"), Registro)
               << cnab240::SegmentoQ(Titulo, Registro);
        // Sent mark and numbers go into the row in one statement. The false below keeps the Id out
        // of the list that GravarRemessa marks afterwards, as nothing is left to do for it.
        KyExecSQL(
            FConexao,
            QStringLiteral("UPDATE ContaReceber SET EnviadoRemessa = 1, CodigoBarras = :Barras,"
                           " LinhaDigitavel = :Linha, NossoNumero = :Nosso WHERE Id = :Id"),
            {{"Barras", n.CodigoBarras}, {"Linha", n.LinhaDigitavel}, {"Nosso", n.NossoNumero}, {"Id", Titulo.Id}});
        return false;
    }
    void Rodape(QStringList& Linhas, int Registros) const override
    {
        Linhas << cnab240::TrailerLote() << cnab240::TrailerArquivo(Registros);
    }

private:
    SqlConnection& FConexao;
    QString FChaveContador;
    TBoletoSicoob FBoleto;
};

// Any layout other than Cnab400 gets the CNAB 240 writer, so a new enumerator needs its own branch
// here, in prefixo and in BeneficiarioRemessa.
std::unique_ptr<TEscritorRemessa> escritor(SqlConnection& Conexao, const TPedidoRemessa& Pedido)
{
    if (Pedido.Leiaute == TLeiauteRemessa::Cnab400)
        return std::make_unique<TEscritorCnab400>();
    return std::make_unique<TEscritorCnab240>(Conexao, Pedido.Beneficiario);
}

} // namespace

TBeneficiarioRemessa BeneficiarioRemessa(TParametro& Parametros, TLeiauteRemessa Leiaute, int Empresa)
{
    // Company 1 picks the first name and any other value the second. Parameter names are the
    // layout's prefix, this name, _Cedente and the field, so the stored names depend on these
    // exact spellings.
    const QString empresa = Empresa == 1 ? QStringLiteral("Carvanel") : QStringLiteral("Dorvale");
    const QString p = prefixo(Leiaute) + empresa + QStringLiteral("_Cedente");
    TBeneficiarioRemessa b;
    b.Nome = Parametros.AsString(p + QStringLiteral("Nome")).trimmed();
    b.CNPJ = Parametros.AsString(p + QStringLiteral("CNPJ")).trimmed();
    b.Codigo = Parametros.AsString(p + QStringLiteral("Codigo")).trimmed();
    // The agency is kept once per layout and not per company. For CNAB 400, ContaCorrente,
    // AgenciaDigito and ChaveContador stay empty, as its writer takes no numbers from a counter.
    if (Leiaute == TLeiauteRemessa::Cnab400) {
        b.Digito = Parametros.AsString(p + QStringLiteral("DigitoCodigo")).trimmed();
        b.Agencia = Parametros.AsString(QStringLiteral("CNAB400Credisis_Agencia")).trimmed();
    } else {
        b.Digito = Parametros.AsString(p + QStringLiteral("DigitoConta")).trimmed();
        b.ContaCorrente = Parametros.AsString(p + QStringLiteral("ContaCorrente")).trimmed();
        b.Agencia = Parametros.AsString(QStringLiteral("CNAB240Sicoob_Cooperativa")).trimmed();
        b.AgenciaDigito = Parametros.AsString(QStringLiteral("CNAB240Sicoob_CooperativaDigito")).trimmed();
        b.ChaveContador = QStringLiteral("CNAB240Sicoob") + empresa + QStringLiteral("_NossoNumero");
    }
    return b;
}

QString PastaRemessaCnab240(TParametro& Parametros)
{
    const QString nome = QStringLiteral("CNAB240Sicoob_PastaArquivos");
    // AsString is called only when the parameter is configured; a missing or blank one gives the
    // default folder.
    const QString pasta = Parametros.Ler({nome}).Configurado(nome) ? Parametros.AsString(nome).trimmed() : QString();
    return pasta.isEmpty() ? QStringLiteral("D:\\DORVALE\\cnab240\\arquivos\\") : pasta;
}

// Stops at the first title that breaks a rule, before GravarRemessa has locked or written
// anything. The tests use the list as it was read, so the sent mark is only a first filter here
// and is checked again under the locks.
void ConferirTitulosRemessa(const QList<TTituloRemessa>& Titulos)
{
    if (Titulos.isEmpty())
        throw Exception(SNenhumRegistro);
    for (const TTituloRemessa& t : Titulos) {
        if (t.TipoDocumento_Descricao.trimmed() != QStringLiteral("BOLETO BANCÁRIO"))
            throw Exception(QStringLiteral("Este título não possui o tipo de documento igual a boleto bancário!"));
        if (t.Numero.trimmed().isEmpty())
            throw Exception(QStringLiteral("O título de código %1 não possui número!").arg(t.Id));
        if (t.Valor <= Currency())
            recusar(QStringLiteral("O valor do título deve ser maior que zero!\rTítulo número: %1"), t);
        if (t.DataLancamento > t.DataVencimento)
            recusar(QStringLiteral(
                        "Este título possui a data de vencimento menor que a data do lançamento!\rTítulo número: %1"),
                    t);
        if (t.Cliente_TipoDocto != QLatin1String("01") && t.Cliente_TipoDocto != QLatin1String("02"))
            recusar(
                QStringLiteral(
                    "Não foi possível determinar o tipo de documento do pagador para este título!\rTítulo número: %1"),
                t);
        if (!ValidCPFCNPJ(OnlyDigits(t.Cliente_NumDocto)))
            recusar(QStringLiteral("O número do documento do pagador é inválido para este título!\rTítulo número: %1"),
                    t);
        // Pointers to the title's own strings, valid for this pass of the loop only, paired with
        // the words for the message.
        const std::pair<const QString*, const char*> obrigatorios[] = {
            {&t.Cliente_RazaoSocial, "a razão social do pagador"},
            {&t.Cliente_Logradouro, "o endereço do pagador"},
            {&t.Cliente_Numero, "o número do endereço do pagador"},
            {&t.Cliente_Bairro, "o bairro do endereço do pagador"},
            {&t.Cliente_CEP, "o CEP do endereço do pagador"},
            {&t.Cliente_Localidade, "a localidade do endereço do pagador"},
            {&t.Cliente_UF, "a UF do endereço do pagador"},
        };
        // The second %1 is appended after arg has run, since arg would replace both markers with
        // the field's description; recusar then fills it with the title's number.
        for (const auto& [valor, nome] : obrigatorios)
            if (valor->trimmed().isEmpty())
                recusar(QStringLiteral("Não foi possível determinar %1 para este título!\rTítulo número: ")
                                .arg(QString::fromUtf8(nome))
                            + QStringLiteral("%1"),
                        t);
        // A cancelled title passes although it was sent, because its write-off goes out in a later
        // file.
        if (t.EnviadoRemessa && !t.TemCancelamento)
            recusar(QStringLiteral("Título %1 já enviado anteriormente em uma remessa!"), t);
    }
}

TResultadoRemessa GravarRemessa(SqlConnection& Conexao, const TPedidoRemessa& Pedido)
{
    ConferirTitulosRemessa(Pedido.Titulos);
    const QDir pasta(Pedido.Pasta);
    if (Pedido.Pasta.trimmed().isEmpty() || !pasta.exists())
        throw Exception(QStringLiteral("A pasta dos arquivos de remessa não foi encontrada:\r%1").arg(Pedido.Pasta));
    const std::unique_ptr<TEscritorRemessa> leiaute = escritor(Conexao, Pedido);

    TResultadoRemessa resultado;
    std::unique_ptr<OsSaveFile> arquivo;
    // The file row as inserted, for reading back whether a commit whose answer was lost stands.
    SqlBinds linha;
    bool emLugar = false;
    bool duvida = false;
    const auto gravar = [&] {
        resultado = {};
        // A round started over takes back the file the round before put in place.
        arquivo.reset();
        emLugar = false;
        const QHash<int, TMarcas> marcas = travarTitulos(Conexao, Pedido.Titulos);
        // Another workstation may have sent a title since the list was read.
        for (const TTituloRemessa& t : Pedido.Titulos) {
            const auto m = marcas.constFind(t.Id);
            if (m == marcas.cend())
                recusar(QStringLiteral("Título %1 não encontrado!"), t);
            // A cancelled title is tested against the cancellation mark and the others against the
            // sent mark, so a title can go out once as a slip and once more as a write-off.
            if (t.TemCancelamento ? m->CancelamentoEnviado : m->Enviado)
                recusar(QStringLiteral("Título %1 já enviado anteriormente em uma remessa!"), t);
        }

        const TUltimoArquivo ultimo = ultimoArquivo(Conexao, Pedido.Beneficiario.Nome);
        const TArquivoRemessa dados{Pedido.Beneficiario, Pedido.Agora, ultimo.Existe ? ultimo.NumSequencial + 1 : 1};
        const QDate hoje = Pedido.Agora.date();
        // The counter restarts each day. The name CC150307.REM has it at characters 6 and 7
        // counted from zero, so mid(6, 2) reads 07 and the next file gets 08.
        int diario = 1;
        if (ultimo.Existe && ultimo.DataGravacao == hoje && !ultimo.ArquivoNome.isEmpty())
            diario = ultimo.ArquivoNome.mid(6, 2).toInt() + 1;
        // The name has room for two digits, so 99 is the last counter of a day.
        if (diario >= 100)
            throw Exception(QStringLiteral("Quantidade diária de remessa atingido!"));

        QStringList linhas;
        QList<Variant> enviados;
        QList<Variant> cancelados;
        leiaute->Cabecalho(linhas, dados);
        for (const TTituloRemessa& t : Pedido.Titulos) {
            const TMarcas m = marcas.value(t.Id);
            if (soMarcarCancelamento(t, m)) {
                cancelados << Variant(t.Id);
                continue;
            }
            // Only titles that get lines are counted, so the numbers passed to the writer run
            // without gaps: if the second of three titles is just marked, the first and third
            // become 1 and 2.
            ++resultado.Registros;
            if (leiaute->Titulo(linhas, dados, t, m, resultado.Registros))
                (t.TemCancelamento ? cancelados : enviados) << Variant(t.Id);
        }
        marcar(Conexao, QStringLiteral("EnviadoRemessa"), enviados);
        marcar(Conexao, QStringLiteral("EnviadoRemessaCancel"), cancelados);
        if (resultado.Registros == 0)
            throw Exception(SNenhumRegistro);
        leiaute->Rodape(linhas, resultado.Registros);

        const QString nome =
            leiaute->Sigla() + hoje.toString(QStringLiteral("ddMM")) + IntToStrZero(diario, 2) + QStringLiteral(".REM");
        resultado.Caminho = QDir::toNativeSeparators(pasta.filePath(nome));
        linha = {{"Tipo", TipoRemessaBoleto},
                 {"DataGravacao", TDateTime::fromQDate(hoje)},
                 {"NumSequencial", dados.NumSequencial},
                 {"ArquivoNome", nome},
                 {"Banco", SBancoRemessa},
                 {"Beneficiario", Pedido.Beneficiario.Nome}};
        KyExecSQL(Conexao,
                  QStringLiteral("INSERT INTO RemessaBancaria(Tipo, DataGravacao, NumSequencial, ArquivoNome, Banco,"
                                 " Beneficiario) VALUES(:Tipo, :DataGravacao, :NumSequencial, :ArquivoNome, :Banco,"
                                 " :Beneficiario)"),
                  linha);

        // The bank's file stands whole under its name before the commit says its titles were sent.
        const QByteArray bytes = BytesArquivoBanco(linhas);
        // Undoable lets the handler take the file back after it has been committed under its name,
        // which a later database failure may require.
        arquivo = std::make_unique<OsSaveFile>(pasta.filePath(nome), OsSaveFile::Undoable);
        if (!arquivo->open(QIODevice::WriteOnly) || arquivo->write(bytes) != bytes.size() || !arquivo->commit())
            throw EInOutError(QStringLiteral("Não foi possível gravar o arquivo %1: %2")
                                  .arg(resultado.Caminho, arquivo->errorString()));
        emLugar = true;
    };
    const auto registrado = [&] {
        // Raised before the query and lowered after it, so an exception in between leaves it set
        // and the handler knows that the outcome is unknown.
        duvida = true;
        const bool r =
            !KyOpenQuery(Conexao,
                         QStringLiteral("SELECT 1 FROM RemessaBancaria WHERE Tipo = :Tipo"
                                        " AND DataGravacao = :DataGravacao AND NumSequencial = :NumSequencial"
                                        " AND ArquivoNome = :ArquivoNome AND Banco = :Banco"
                                        " AND Beneficiario = :Beneficiario"),
                         linha)
                 ->IsEmpty();
        duvida = false;
        return r;
    };
    try {
        KyWriteConfirmingCommit(Conexao, gravar, registrado);
    } catch (const Exception& e) {
        // The failure came before the file was put in place, so there is nothing to take back and
        // the error goes on unchanged.
        if (!emLugar)
            throw;
        // The connection went at the commit and could not tell whether it stood.
        if (duvida || !Conexao.Connected()) {
            // If the commit did stand, the titles are marked as sent and removing the file would
            // lose their remittance; so it stays and the message asks for a check.
            arquivo->keep();
            throw EInOutError(
                QStringLiteral("O arquivo %1 foi gravado, mas não foi possível confirmar se a remessa foi registrada"
                               " no banco de dados (%2). Confira se os títulos constam como enviados antes de"
                               " enviar o arquivo ao banco.")
                    .arg(resultado.Caminho, e.message()));
        }
        // The database didn't take the run here, so a file left in the folder would announce
        // titles that aren't marked as sent. When it can't be removed, the message names it;
        // otherwise the original error goes on.
        if (!arquivo->undo())
            throw EInOutError(QStringLiteral("A remessa não foi registrada (%1), mas o arquivo %2 não pôde ser"
                                             " removido: %3. Não envie este arquivo ao banco.")
                                  .arg(e.message(), resultado.Caminho, arquivo->errorString()));
        throw;
    }
    // Reached only when the write returned without an error; keep() ends the possibility of the
    // file being taken back when arquivo is destroyed.
    arquivo->keep();
    return resultado;
}
