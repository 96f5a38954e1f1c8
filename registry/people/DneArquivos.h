#pragma once

// The files of the national postal address base (DNE): their fifteen kinds, how a line of them is
// read, and their staging into in-memory sets, one per kind, which the load of the base consults.
// A staged set is cached per user and reused only while its source files are unchanged.

#include "ClientDataSet.h"
#include "Field.h"

#include <QFile>
#include <QString>
#include <QStringDecoder>
#include <QStringList>

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <vector>

// The kinds in the order the import screen offers them and IdentificarTipoArquivo tests them.
enum class TTipoDNE : int {
    Log_Faixa_UF,
    Log_Logradouro,
    Log_Var_Log,
    Log_Num_Sec,
    Log_Localidade,
    Log_Var_Loc,
    Log_Faixa_Localidade,
    Log_Bairro,
    Log_Var_Bai,
    Log_Faixa_Bairro,
    Log_CPC,
    Log_Faixa_CPC,
    Log_Grande_Usuario,
    Log_Unid_oper,
    Log_Faixa_uop,
};
inline constexpr int QuantidadeTiposDNE = 15;

// One field of a line, in position order: ftString (cut to Tamanho), ftInteger or ftFloat.
struct TCampoDNE {
    const char* Nome;
    TFieldType Tipo;
    int Tamanho;
};

struct TDefinicaoTipoDNE {
    TTipoDNE Tipo;
    const char* Nome;     // the kind's name, as in file names ("Log_Faixa_Localidade")
    const char* Conjunto; // the staging set ("DNE_LocalidadeFaixaCEP")
    int Passo;            // the load step that reads the kind, 1 to 15
    std::span<const TCampoDNE> Campos;

    QString NomeTipo() const { return QString::fromLatin1(Nome); }
    QString NomeConjunto() const { return QString::fromLatin1(Conjunto); }
};

// Every kind, in the order of TTipoDNE.
const std::array<TDefinicaoTipoDNE, QuantidadeTiposDNE>& TiposDNE();
const TDefinicaoTipoDNE& DefinicaoDNE(TTipoDNE Tipo);
// The kinds in the order of the load steps (1 to 15).
const std::array<TTipoDNE, QuantidadeTiposDNE>& OrdemCargaDNE();
// The fifteen kind names in the order of TTipoDNE (the screen's pick list).
QStringList NomesTiposDNE();
// The kind of that name, ignoring letter case ("Log_Faixa_Uf" is Log_Faixa_UF).
std::optional<TTipoDNE> TipoDNEPorNome(const QString& Nome);

// The kind name that the path holds, accents and letter case aside; of several, the one that
// comes last in TTipoDNE. Empty when the path names no kind.
QString IdentificarTipoArquivo(const QString& Caminho);

// The next field of the line, upper-cased (accents kept): the text before the first "@", or the
// whole line when there is none; that text and its "@" leave the line. Empty once the line is.
QString ProximoCampo(QString& Linha);
// The same over a view of the line, which is moved past the field and its "@".
QString ProximoCampo(QStringView& Linha);

// A row of the import screen's file list.
struct TArquivoDNE {
    QString Arquivo; // full path, of any length
    QString Tipo;    // a kind name, or empty
    bool Seleciona = true;
};

// The "*.txt" files directly in the folder, each ticked and with the kind its path names, in
// path order.
std::vector<TArquivoDNE> ListarArquivosDNE(const QString& Pasta);
// The paths of the rows of that kind (the name compared ignoring case), in path order; with
// SoSelecionados only the ticked ones.
QStringList ArquivosDoTipo(const std::vector<TArquivoDNE>& Lista, TTipoDNE Tipo, bool SoSelecionados);

// Code page of the base's files unless the workstation setting "CodificacaoDNE" says otherwise.
inline constexpr const char* CodificacaoPadraoDNE = "Windows-1252";
QString CodificacaoArquivosDNE();

// Reads a file of the base line by line, decoded in the given code page; a line ends at LF,
// CR LF or the end of the file. Raises EInOutError when the file cannot be opened or read, and
// Exception when the code page is unknown.
// The longest line the kind's format has: each text field at its size, a number at 20 digits, and
// the separators between them.
int TamanhoMaximoLinhaDNE(const TDefinicaoTipoDNE& Definicao);

// A longer line than MaxLinha (when given) is refused with the file's name and the line's number,
// before more of it is read, so it never reaches the server.
class TLeitorArquivoDNE {
public:
    TLeitorArquivoDNE(const QString& Arquivo, const QString& Codificacao = QString::fromLatin1(CodificacaoPadraoDNE),
                      int MaxLinha = 0);
    TLeitorArquivoDNE(const TLeitorArquivoDNE&) = delete;
    TLeitorArquivoDNE& operator=(const TLeitorArquivoDNE&) = delete;

    // The line as a view into the reader's text, valid until the next read; false at the end of
    // the file.
    bool LerLinha(QStringView& Linha);
    // Bytes of the file read so far.
    std::int64_t BytesLidos() const { return m_lidos; }

private:
    void lerBloco();
    [[noreturn]] void recusarLinha() const;

    QFile m_arquivo;
    int m_maxLinha = 0;
    std::int64_t m_linha = 0;
    QStringDecoder m_decodificador;
    QString m_texto;
    qsizetype m_pos = 0;
    std::int64_t m_lidos = 0;
    bool m_fim = false;
};

// The fifteen staging sets, open and empty from the start, each with its kind's fields.
class TConjuntosDNE {
public:
    TConjuntosDNE();
    ~TConjuntosDNE();
    TConjuntosDNE(const TConjuntosDNE&) = delete;
    TConjuntosDNE& operator=(const TConjuntosDNE&) = delete;

    ClientDataSet& Conjunto(TTipoDNE Tipo) const { return *m_conjuntos[std::size_t(Tipo)]; }
    ClientDataSet& operator[](TTipoDNE Tipo) const { return Conjunto(Tipo); }

private:
    std::array<std::unique_ptr<ClientDataSet>, QuantidadeTiposDNE> m_conjuntos;
};

// The user's own cache folder of staged sets (empty when the system names none: no cache).
QString PastaCacheDNE();

struct TOpcoesCargaDNE {
    QString Codificacao = QString::fromLatin1(CodificacaoPadraoDNE);
    // Empty: PastaCacheDNE().
    QString PastaCache;
};

// How the staging tells its caller where it is; either may raise EAbort to stop it.
struct TProgressoCargaDNE {
    // A file is about to be read (the wait window shows TextoCarregandoArquivoDNE).
    std::function<void(const QString& Arquivo)> InicioArquivo;
    // Every 50 records of a set, with the bytes done of the listed files.
    std::function<void(std::int64_t Feitos, std::int64_t Total)> Avanco;
};

// "Aguarde enquanto o sistema carrega o arquivo..." with the file's path on a line of its own.
QString TextoCarregandoArquivoDNE(const QString& Arquivo);

// Fills every staging set, in load order, from the listed files of its kind (ticked or not, in
// path order), or from its cache when that was built from exactly those files (path, size,
// modification time) in that code page and holds records. A rebuilt set is cached once complete;
// a set whose kind has no listed file is left empty. A file that cannot be read, or a field that
// is no number where a number is due, stops it (the set being built is not cached).
void CarregarArquivosDNE(const std::vector<TArquivoDNE>& Lista, TConjuntosDNE& Conjuntos,
                         const TOpcoesCargaDNE& Opcoes = {}, const TProgressoCargaDNE& Progresso = {});
