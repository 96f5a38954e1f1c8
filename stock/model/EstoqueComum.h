#pragma once

// What every stock document and screen shares: the whole-package rule, the user who confirmed a
// document (the newest audit row of its Confirmada), and the messages of the documents' life
// cycle.

#include <QString>

#include <vector>

class DataSet;
class SqlConnection;

namespace estoque {

inline const QString SJaConfirmado = QStringLiteral("Este registro já foi confirmado.");
inline const QString SNenhumRegistro = QStringLiteral("Nenhum registro encontrado.");
inline const QString SSemItens = QStringLiteral("Este registro não possui itens.");
inline const QString SIntervaloInvalido = QStringLiteral("Intervalo inválido.");
inline const QString SCampoEmBranco = QStringLiteral("O campo '%s' não pode ficar em branco.");
inline const QString SProdutoNaoCadastrado = QStringLiteral("Produto não cadastrado ou indisponível: %s");
inline const QString SAguardeProcessando = QStringLiteral("Aguarde enquanto o sistema processa os dados...");
inline const QString SAguardeBuscando = QStringLiteral("Aguarde enquanto o sistema busca os dados...");
inline const QString SConfirmarRegistro = QStringLiteral("Esta operação confirma o registro.\r"
                                                         "Não será possível alterá-lo ou excluí-lo após a "
                                                         "confirmação.\r\rConfirma o registro agora?");

// A range of a product whose package is not divisible covers whole packages: its first number is
// the first of a package and its last the last of one. A package of one form is whole whatever
// the range, and a divisible package takes any range.
bool IntervaloEmPacotesInteiros(long long Inicial, long long Final, long long Quantidade, bool Divisivel);
// The same rule as an SQL condition that holds for a range NOT in whole packages, over the
// statement's columns (or expressions) of the range and of the package.
QString SqlForaDePacotesInteiros(const QString& Inicial, const QString& Final, const QString& Quantidade,
                                 const QString& Divisivel);

// The name of the user who confirmed the document of that header table whose id is Chave (a
// column or expression of the statement): the newest audit row of its Confirmada; NULL when none.
// Tabela is one of the program's own header tables.
QString SqlUsuarioConfirmacao(const char* Tabela, const QString& Chave);

// "Este registro já foi confirmado." for a confirmed document of that header table (one of the
// program's own); inside a transaction the header is read under its lock, so a confirmation
// committed meanwhile is seen.
void VerificarPendente(SqlConnection& Conexao, const char* Tabela, int Id);

// A result's column as a screen shows it: its caption, its width (0 keeps the column's own) and
// its display format (none when not given).
struct TRotuloCampo {
    const char* Campo = nullptr;
    const char* Rotulo = nullptr;
    int Largura = 0;
    const char* Formato = nullptr;
};
// The columns of Dados captioned; with SeHouver a column the result lacks is passed over.
void RotularCampos(DataSet& Dados, const std::vector<TRotuloCampo>& Rotulos, bool SeHouver = false);

// The employee of a user (Usuarios.Pessoa_Id_Funcionario): person id, employee code and short
// name; Id 0 when the user has none.
struct TFuncionarioUsuario {
    int Id = 0;
    QString Codigo;
    QString NomeUsual;
};
TFuncionarioUsuario FuncionarioDoUsuario(SqlConnection& Conexao, int Usuario_Id);

} // namespace estoque
