#pragma once

// The hand-over of titles as the screens run it: behind the wait window "Aguarde enquanto o
// sistema atualiza os dados no contas a receber...", the titles that failed listed to the user
// afterwards. Called once the operation that gathered the titles has committed.

#include <QChar>
#include <QList>

#include <vector>

struct TFalhaRepasse;

// Returns how many titles failed.
std::size_t RepassarTitulosComEspera(QChar Operacao, const QList<int>& Titulos);
// The titles that failed, when any, in the list "Erro ao enviar os títulos ao Zark".
void MostrarFalhasRepasse(const std::vector<TFalhaRepasse>& Falhas);
