// The data module's system logs and audit calls: the operations log (with the text log beside
// the program as its fallback), the personal-data log, hand-written audit rows, the password
// history and the ticket history of the legacy ticket schema.

#include "DataModule.h"

#include "Exception.h"
#include "Formats.h"
#include "KyLogFile.h"
#include "KyMessages.h"
#include "KySessionInfo.h"
#include "KyStrUtils.h"
#include "KyZDataSet.h"
#include "DataModuleComum.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QFileInfo>

namespace {

const QString SSistemaQBXTS = QStringLiteral("Tramela ZoriDiruvi");
const QString SPassagemNaoEncontrada = QStringLiteral("Passagem não encontrada no sistema: %d");
const QString SHistoricoCheio =
    QStringLiteral("A passagem %d já tem 99 registros de histórico; não é possível registrar outro.");

// The order of a ticket's history has two digits.
constexpr int MaxOrdemHistorico = 99;
// A duplicate order (a writer that took no lock) is taken again this many times.
constexpr int TentativasHistorico = 3;

std::unique_ptr<TKyZReadOnlyQuery> comando(TDM& dm, const QString& sql)
{
    std::unique_ptr<TKyZReadOnlyQuery> q(dm.CriarROQuery());
    q->setSQL(sql);
    return q;
}

// One line per field whose text changed since the record was loaded. Old and current values are
// written in the same form (dates as dates, date-times with their time, times as times, NULL as
// an empty text), so an unchanged value never reads as changed.
QString alteracoes(TKyZDataSet& ds)
{
    QString texto;
    for (int i = 0; i < ds.FieldCount(); ++i) {
        const Field& f = ds.FieldAt(i);
        const QString antigo = fieldValueText(ds.OldValue(f.FieldName()), f.DataType());
        const QString atual = fieldValueText(f.Value(), f.DataType());
        if (atual != antigo)
            texto += QStringLiteral("Alterou o ") + f.DisplayName() + QStringLiteral(" de: ") + antigo + QStringLiteral(" para: ")
                + atual + QStringLiteral("\r\n");
    }
    return texto;
}

} // namespace

QString TDM::ArquivoLog()
{
    const QFileInfo programa(QCoreApplication::applicationFilePath());
    return programa.absolutePath() + QLatin1Char('/') + programa.completeBaseName() + QStringLiteral(".log");
}

void TDM::LogBanco(const QString& Sistema, const QString& Operacao, const QString& Texto, const QString& Mensagem,
                   int Atualizado)
{
    try {
        auto q = comando(*this, QStringLiteral("INSERT INTO LogSistema(Usuario_Id, DataOperacao, HoraOperacao, Sistema, Operacao, Texto,"
                                               " Mensagem, Atualizado) VALUES(:Usuario_Id, CURRENT_DATE, CURRENT_TIME, :Sistema,"
                                               " :Operacao, :Texto, :Mensagem, :Atualizado)"));
        q->ParamByName(QStringLiteral("Usuario_Id")).setAsInteger(sessaoInt("Usuario_Id"));
        q->ParamByName(QStringLiteral("Sistema")).setAsString(Sistema);
        q->ParamByName(QStringLiteral("Operacao")).setAsString(Operacao);
        q->ParamByName(QStringLiteral("Texto")).setAsMemo(Texto);
        q->ParamByName(QStringLiteral("Mensagem")).setAsMemo(Mensagem);
        q->ParamByName(QStringLiteral("Atualizado")).setAsInteger(Atualizado);
        q->ExecSQL();
    } catch (const std::exception&) {
        // The caller never learns of a failed log: the text log keeps it instead.
        try {
            LogArquivo(Operacao, Texto);
        } catch (const std::exception&) {
        }
    }
}

void TDM::LogArquivo(const QString& Operacao, const QString& Texto)
{
    TKyLogFile::ClassWrite(ArquivoLog(), PadRight(GetSession().GetAsString(QStringLiteral("Usuario_Login")), 15)
                                             + PadRight(Operacao, 20) + Texto);
}

void TDM::LogArquivoTeste(const QString& Operacao, const QString& Texto)
{
    Q_UNUSED(Operacao);
    TKyLogFile::ClassWrite(ArquivoLog(), Texto);
}

void TDM::LogSistemaLGPD(int Pessoa_Id, const QString& Sistema, const QString& Operacao, const QString& Texto)
{
    auto q = comando(*this, QStringLiteral("INSERT INTO LogSistemaLGPD(Pessoa_Id, Usuario_Id, Seccionamento_Id, Sistema, Operacao, Texto)"
                                           " VALUES(:Pessoa_Id, :Usuario_Id, :Seccionamento_Id, :Sistema, :Operacao, :Texto)"));
    Param& pessoa = q->ParamByName(QStringLiteral("Pessoa_Id"));
    pessoa.setAsInteger(Pessoa_Id);
    if (Pessoa_Id == 0)
        pessoa.Clear();
    q->ParamByName(QStringLiteral("Usuario_Id")).setAsInteger(sessaoInt("Usuario_Id"));
    q->ParamByName(QStringLiteral("Seccionamento_Id")).setAsInteger(sessaoInt("Seccionamento_Id"));
    q->ParamByName(QStringLiteral("Sistema")).setAsString(Sistema);
    q->ParamByName(QStringLiteral("Operacao")).setAsString(Operacao);
    Param& texto = q->ParamByName(QStringLiteral("Texto"));
    texto.setAsMemo(Texto);
    if (Texto.isEmpty())
        texto.Clear();
    q->ExecSQL();
}

void TDM::LogLGPDCompararCadastro(TKyZDataSet& DataSet, Field& CampoID)
{
    const QString texto = alteracoes(DataSet);
    if (!texto.isEmpty())
        LogSistemaLGPD(CampoID.AsInteger(), SSistemaQBXTS, QStringLiteral("LGPD - Atualização de cadastro"), texto);
}

void TDM::LogSistemaCupomDesconto(TKyZDataSet& DataSet, Field& CampoID)
{
    const QString texto = alteracoes(DataSet);
    if (!texto.isEmpty())
        LogBanco(SSistemaQBXTS, QStringLiteral("Cupom de desconto"),
                 QStringLiteral("Cupom desconto Id: ") + QString::number(CampoID.AsInteger()) + QStringLiteral(" - ") + texto, QString(), 1);
}

void TDM::LogHistorico(const QString& Operacao, const QString& Entidade, const QString& Atributo, const QString& Valor, int Tipo,
                       int Chave)
{
    auto q = comando(*this, QStringLiteral("INSERT INTO Historico.Historico(Operacao, Entidade, Chave, Atributo, Valor, Tipo, DataOperacao,"
                                           " HoraOperacao, Usuario) VALUES(:Operacao, :Entidade, :Chave, :Atributo, :Valor, :Tipo,"
                                           " CURRENT_DATE, CURRENT_TIME, :Usuario)"));
    q->ParamByName(QStringLiteral("Operacao")).setAsString(Operacao);
    q->ParamByName(QStringLiteral("Entidade")).setAsString(Entidade);
    q->ParamByName(QStringLiteral("Chave")).setAsInteger(Chave);
    q->ParamByName(QStringLiteral("Atributo")).setAsString(Atributo);
    q->ParamByName(QStringLiteral("Valor")).setAsMemo(Valor);
    q->ParamByName(QStringLiteral("Tipo")).setAsInteger(Tipo);
    q->ParamByName(QStringLiteral("Usuario")).setAsInteger(sessaoInt("Usuario_Id"));
    q->ExecSQL();
}

void TDM::LogAlteracaoSenha(int Usuario_Id, const QString& Senha, const QString& SenhaHash)
{
    auto q = comando(*this, QStringLiteral("INSERT INTO AlteracaoSenha(Usuario_Id, Usuario_Id_Alterador, DataAlteracao, HoraAlteracao, Senha,"
                                           " SenhaHash) VALUES(:Usuario_Id, :Usuario_Id_Alterador, CURRENT_DATE, CURRENT_TIME, :Senha,"
                                           " :SenhaHash)"));
    q->ParamByName(QStringLiteral("Usuario_Id")).setAsInteger(Usuario_Id);
    // The login loads the logged-in user's id into the session.
    q->ParamByName(QStringLiteral("Usuario_Id_Alterador")).setAsInteger(sessaoInt("Usuario_Id"));
    for (const auto& [nome, valor] : {std::pair{QStringLiteral("Senha"), Senha}, std::pair{QStringLiteral("SenhaHash"), SenhaHash}}) {
        Param& p = q->ParamByName(nome);
        p.setAsString(valor);
        if (valor.isEmpty())
            p.Clear();
    }
    q->ExecSQL();
}

QString TDM::CriptografaSenhaSHA512(const QString& Senha)
{
    QByteArray bytes = Senha.toUtf8();
    const QString hex = QString::fromLatin1(QCryptographicHash::hash(bytes, QCryptographicHash::Sha512).toHex());
    bytes.fill('\0');
    return hex;
}

void TDM::GravarHistoricoPassagem(int Passagem_Id, const QString& Texto)
{
    // The next order is read under a lock on the ticket row, so two writers of one ticket take
    // turns; outside a caller's transaction the three statements get one of their own.
    const bool propria = !Connection.InTransaction();
    if (propria)
        Connection.StartTransaction();
    try {
        auto bilhete = comando(*this, QStringLiteral("SELECT Codigo, Modelo, Serie, Bilhete FROM RoDaz.MVDQA50 WHERE Id = :Id FOR UPDATE"));
        bilhete->ParamByName(QStringLiteral("Id")).setAsInteger(Passagem_Id);
        bilhete->Open();
        if (bilhete->IsEmpty())
            RaiseErrorFmt(SPassagemNaoEncontrada, {Passagem_Id});
        const QString codigo = bilhete->FieldByName(QStringLiteral("Codigo")).AsString();
        const QString modelo = bilhete->FieldByName(QStringLiteral("Modelo")).AsString();
        const QString serie = bilhete->FieldByName(QStringLiteral("Serie")).AsString();
        const QString numero = bilhete->FieldByName(QStringLiteral("Bilhete")).AsString();

        auto maximo = comando(*this, QStringLiteral("SELECT MAX(cOrdem) FROM RoDaz.MZVDA63 WHERE cCodigo = :Codigo AND cMod = :Modelo AND"
                                                    "   cSerie = :Serie AND cBilhet = :Bilhete"));
        auto insere = comando(*this, QStringLiteral("INSERT INTO RoDaz.MZVDA63(cCodigo, cMod, cSerie, cBilhet, cOrdem, mOp)"
                                                    " VALUES(:Codigo, :Modelo, :Serie, :Bilhete, :Ordem, :Op)"));
        for (TKyZReadOnlyQuery* q : {maximo.get(), insere.get()}) {
            q->ParamByName(QStringLiteral("Codigo")).setAsString(codigo);
            q->ParamByName(QStringLiteral("Modelo")).setAsString(modelo);
            q->ParamByName(QStringLiteral("Serie")).setAsString(serie);
            q->ParamByName(QStringLiteral("Bilhete")).setAsString(numero);
        }
        insere->ParamByName(QStringLiteral("Op")).setAsMemo(Texto);
        for (int tentativa = 1;; ++tentativa) {
            maximo->Close();
            maximo->Open();
            int ordem = 0;
            if (!maximo->IsEmpty() && !maximo->FieldAt(0).IsNull()) {
                bool ok = false;
                ordem = maximo->FieldAt(0).AsString().trimmed().toInt(&ok);
                if (!ok)
                    ordem = 0;
            }
            ++ordem;
            if (ordem > MaxOrdemHistorico)
                RaiseErrorFmt(SHistoricoCheio, {Passagem_Id});
            insere->ParamByName(QStringLiteral("Ordem")).setAsString(IntToStrZero(ordem, 2));
            try {
                insere->ExecSQL();
                break;
            } catch (const ESqlError& e) {
                if (e.ErrorCode() != ErroChaveDuplicada || tentativa >= TentativasHistorico)
                    throw;
            }
        }
        if (propria)
            Connection.Commit();
    } catch (...) {
        if (propria)
            Connection.Rollback();
        throw;
    }
}
